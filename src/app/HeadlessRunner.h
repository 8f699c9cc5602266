// The game without a window, for tests, benchmarks and bug reports: a fixed 1/60 s of game time
// per frame, the script's pointer input, the save in the data folder, and on request a
// screenshot of the last frame.
#pragma once

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "content/GameContent.h"

namespace gf {

class HeadlessRunner {
  public:
    // The process's exit code: 0 when the run went to its end, 2 when the script could not go
    // on or the screenshot could not be written.
    static int Run(GameContent content, const CommandLine& options, GameSession::Plan plan,
                   const std::string& contentDir);
};

}  // namespace gf
