// grillfield: the game in its window. `--headless` runs it without one for tests, benchmarks
// and bug reports, at a fixed 1/60 s of game time per frame.
#include <cstdio>
#include <filesystem>
#include <string>

#include "CommandLine.h"
#include "HeadlessScreenshot.h"
#include "UiDump.h"
#include "WindowRunner.h"
#include "content/ContentError.h"
#include "content/ContentReader.h"
#include "content/PlayScript.h"
#include "content/SceneBuilder.h"
#include "content/SceneTargets.h"
#include "content/ScriptPlayer.h"
#include "core/SaveLoadController.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

int Refuse(const std::string& line) {
    std::fprintf(stderr, "grillfield: %s\n", line.c_str());
    return 2;
}

// The content ships next to the binary in an installed game, in the source tree while we
// develop.
std::string ContentPath(const gf::CommandLine& options, const char* argv0) {
    if (options.content) return *options.content;
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    auto beside = exe.parent_path() / "content" / "game.json";
    if (std::filesystem::exists(beside, ec)) return beside.string();
    return GRILLFIELD_CONTENT_DIR "/game.json";
}

// The last frame goes to the screenshot and the UI dump before the game quits.
int Finish(gf::Scene& scene, const gf::CommandLine& options) {
    std::string error;
    bool ok =
        !options.screenshot || gf::HeadlessScreenshot::Save(scene, *options.screenshot, error);
    ok = ok && (!options.uiDump || gf::UiDump::Write(scene, *options.uiDump, error));
    scene.Quit();
    return ok ? 0 : Refuse(error);
}

}  // namespace

int main(int argc, char** argv) {
    gf::CommandLine options;
    if (auto problem = gf::CommandLine::Parse(argc, argv, options)) {
        std::fprintf(stderr, "grillfield: %s (grillfield --help lists the options)\n",
                     problem->c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", gf::CommandLine::Usage());
        return 0;
    }
    if (options.dataDir) gf::Application::SetPersistentDataPath(*options.dataDir);
    // One game to a data folder, from before its save is first read until the process ends.
    if (auto refused = gf::SaveLoadController::ClaimDataFolder()) return Refuse(*refused);

    gf::GameContent content;
    try {
        content = gf::ContentReader::ReadFile(ContentPath(options, argv[0]));
    } catch (const gf::ContentError& e) {
        return Refuse(e.what());
    }

    std::optional<gf::PlayScript> script;
    if (options.script) {
        std::string error;
        script = gf::PlayScript::Load(*options.script, error);
        if (!script) return Refuse(error);
    }

    if (!options.headless) return gf::WindowRunner::Run(content, options, script);

    // Clearing the save acts on the file before the game reads it, so the run starts fresh.
    for (const auto& command : options.devCommands)
        if (command == "clear-save") gf::SceneBuilder::ClearSaveData();

    if (options.width > 0) gf::Screen::SetPixelSize(options.width, options.height);
    gf::Scene scene;
    gf::GameObject* root = gf::SceneBuilder::Load(scene, content);
    constexpr float kFrameTime = 1.0f / 60.0f;

    // The game settles over its first frames: the level builds its field, the field offers the
    // next plot at the end of the frame after, and the saved crops are back a frame later.
    // The developer commands and the script act on the settled game, as a player's finger would.
    constexpr long long kStartUpFrames = 3;
    long long framesRun = 0;
    for (; framesRun < kStartUpFrames && framesRun != options.frames; ++framesRun)
        scene.Step(kFrameTime);
    for (const auto& command : options.devCommands)
        if (command != "clear-save") gf::SceneBuilder::RunDevCommand(*root, command);

    if (script) {
        gf::ScriptPlayer player(scene, gf::MakeSceneTargets(scene), kFrameTime, *options.script);
        long long limit = options.frames >= 0 ? options.frames - framesRun : -1;
        auto outcome = player.Play(*script, limit);
        framesRun += player.framesRun();
        if (outcome == gf::ScriptPlayer::Outcome::Failed) {
            // A script that cannot go on is a bad script: the run ends without its last save.
            gf::SceneBuilder::DiscardRun(*root);
            return Refuse(player.error());
        }
        if (outcome == gf::ScriptPlayer::Outcome::Quit) return Finish(scene, options);
    }
    long long frames = options.frames >= 0 ? options.frames : (script ? framesRun : 600);
    for (; framesRun < frames; ++framesRun) scene.Step(kFrameTime);
    return Finish(scene, options);
}
