// A frame of the shipped farm with every plot bought and every cell planted, at the phone's
// 540×960, drawn by the window build's renderer into an offscreen OpenGL ES 3 context (Mesa's
// llvmpipe where there is no GPU). The figure that matters is frames per second.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "content/ContentReader.h"
#include "content/PlayScript.h"
#include "content/SceneBuilder.h"
#include "content/SceneTargets.h"
#include "content/ScriptPlayer.h"
#include "look/GameLooks.h"
#include "platform/application.h"
#include "platform/backend/egl/OffscreenContext.h"
#include "platform/backend/gles/GlRenderer.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;

// The farm, planted once for every benchmark in the program.
struct FullFarm {
    FullFarm() {
        // One of each run's own: two runs at once (the tests do that) never share a save.
        data = (std::filesystem::temp_directory_path() /
                ("grillfield-render-bench-" + std::to_string(getpid())))
                   .string();
        std::filesystem::remove_all(data);
        Application::SetPersistentDataPath(data);
        Screen::SetSize(kWidth, kHeight);
        GameContent content = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
        // The first farm open-ended with every cut, so buying up the field leaves it in play.
        if (!content.levels.empty()) {
            content.levels.front().endless = true;
            content.levels.front().crops.clear();
        }
        game = SceneBuilder::Load(scene, content);
        scene.Step(kFrame);
        SceneBuilder::RunDevCommand(*game, "add-money");
        std::string error;
        const std::string path = GRILLFIELD_SOURCE_DIR "/bench/full-farm.txt";
        auto script = PlayScript::Load(path, error);
        ScriptPlayer player(scene, MakeSceneTargets(scene, game), kFrame, path);
        if (!script || player.Play(*script, -1) != ScriptPlayer::Outcome::Finished)
            error = error.empty() ? player.error() : error;
        if (!context.Create(kWidth, kHeight, error) ||
            !renderer.Init(GRILLFIELD_CONTENT_DIR, GameLooks::Instance()))
            error = "no offscreen OpenGL ES 3: " + error;
        ready = error.empty();
        if (!ready) std::fprintf(stderr, "RenderBench: %s\n", error.c_str());
    }
    ~FullFarm() {
        scene.Quit();
        std::filesystem::remove_all(data);
    }
    std::string data;
    Scene scene;
    std::shared_ptr<GameScene> game;
    gl::OffscreenContext context;
    gl::GlRenderer renderer;
    bool ready = false;
};

FullFarm& Farm() {
    static FullFarm farm;
    return farm;
}

// What the window does each frame: the game's step, then the picture, waited for.
void BM_FullFarmFrame(benchmark::State& state) {
    FullFarm& farm = Farm();
    if (!farm.ready) {
        state.SkipWithError("the farm could not be set up");
        return;
    }
    for (auto _ : state) {
        farm.scene.Step(kFrame);
        farm.renderer.Render(farm.scene, kWidth, kHeight);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFarmFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The drawing alone, the game standing still.
void BM_FullFarmDraw(benchmark::State& state) {
    FullFarm& farm = Farm();
    if (!farm.ready) {
        state.SkipWithError("the farm could not be set up");
        return;
    }
    for (auto _ : state) {
        farm.renderer.Render(farm.scene, kWidth, kHeight);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFarmDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace gf
