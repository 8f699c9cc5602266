// grillfield: the game in its window. `--headless` runs it without one for tests, benchmarks
// and bug reports, at a fixed 1/60 s of game time per frame.
#include <cstdio>
#include <string>
#include <utility>

#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "content/ContentError.h"
#include "content/ContentReader.h"
#include "platform/application.h"
#include "platform/backend/posix/PosixFiles.h"
#include "platform/files.h"
#include "script/PlayScript.h"

using gf::Refuse;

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
    gf::Files::SetBackend(std::make_shared<gf::PosixFilesBackend>());

    // --content swaps the game's file only; the font and the sounds stay the shipped ones.
    const std::string contentDir = gf::ContentFolder::Find(
        gf::ContentFolder::Executable(argv[0]), GRILLFIELD_BUILD_DIR, GRILLFIELD_CONTENT_DIR);
    gf::GameContent content;
    try {
        content = gf::ContentReader::ReadFile(options.content ? *options.content
                                                              : contentDir + "/game.json");
    } catch (const gf::ContentError& e) {
        return Refuse(e.what());
    }

    gf::GameSession::Plan plan;
    plan.devCommands = options.devCommands;
    if (options.script) {
        std::string error;
        plan.script = gf::PlayScript::Load(*options.script, error);
        if (!plan.script) return Refuse(error);
        plan.scriptFile = *options.script;
    }

    // The window's frames never wait on the disk: its saves go to the writer thread. A headless
    // run writes each save where it is made, so its files and log are the same every run.
    gf::Files::SetWriterThread(!options.headless);
    int code = 0;
    if (options.headless) {
        code = gf::HeadlessRunner::Run(std::move(content), options, std::move(plan), contentDir);
    } else {
        plan.frameLimit = options.frames;
        code = gf::WindowRunner::Run(std::move(content), std::move(plan), contentDir);
    }
    // The game's last save is on disk before the process ends.
    gf::Files::Wait();
    return code;
}
