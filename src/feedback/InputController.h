// InputController: turns the pointer into four events (started, moved, stationary, ended),
// each with the screen position (x, y, 0) in pixels.
//
// Phones and the web build read the touch list; the desktop build, which has no touches, runs
// the mouse path instead (mouse button 0 standing for one finger). The app picks the path once
// at start-up with `platformInputPath`. Neither path cares whether the game is started or
// paused: menus hear the pointer too.
#pragma once

#include <cstdint>

#include "core/Singleton.h"
#include "platform/event.h"

namespace gf {

class GameController;

enum class InputPath : std::int32_t { Touch = 0, Mouse = 1 };

class InputController : public Singleton<InputController> {
  public:
    static constexpr const char* kTypeName = "InputController";

    // Which path the frame step runs, for every input controller of the process. The default
    // follows the build (the desktop window and the headless runner feed the mouse); the app
    // may set it at start-up, before the first frame.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__) || defined(GRILLFIELD_TOUCH_BUILD)
    static inline InputPath platformInputPath = InputPath::Touch;
#else
    static inline InputPath platformInputPath = InputPath::Mouse;
#endif

    Vector3Event onTouchStarted;
    Vector3Event onTouchMove;
    Vector3Event onTouchStationary;
    Vector3Event onTouchEnded;
    Ref<GameController> gameController;
    Vector3 previousMousePosition{};

    void Start() override;
    void Update() override;

  private:
    void GetTouchInput();
    void GetMouseInput();
};

}  // namespace gf
