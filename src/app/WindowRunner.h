// The game in a window: GLFW, OpenGL ES 3 and OpenAL, the mouse standing for one finger.
//
// Frames run on real time. With a play script the window plays it instead, at the headless
// runner's fixed frame time but paced to the clock, so what is seen and heard is what a
// player would see and hear (the window and sound tests rely on that).
#pragma once

#include <string>

#include "app/GameSession.h"
#include "content/GameContent.h"

namespace gf {

class WindowRunner {
  public:
    // The process's exit code: 0 when the player closed the window or the script quit, 2 when
    // there is no display or no OpenGL ES 3 to draw with, or the script could not go on. The
    // font and the sounds come from `contentDir`.
    static int Run(GameContent content, GameSession::Plan plan, const std::string& contentDir);
};

}  // namespace gf
