// Touch and mouse input as the game reads it: the touch list and mouse button 0 with its position.
//
// A backend (the window, the headless play script) or a test feeds raw changes between frames
// with the Feed* calls; the scene's InputSystem turns them into this frame's view at frame begin,
// so every component sees the same touches and button edges for the whole frame. Screen
// positions are pixels with the origin at the bottom-left, y up (the same space as the UI).
//
// What to know before changing this file:
// - The state belongs to the current scene (Scene::Current()), so one test's fingers never leak
//   into the next scene. Feeding with no scene alive logs an error and is dropped.
// - No edge is ever lost: a finger that goes down and up between two frames is Began in one frame
//   and Ended in the next; a mouse click within one frame is down in one frame and up in the next.
// - Feeding also makes sure the scene dispatches pointer events (PointerSystem, pointer.h) to the
//   UI and the colliders, so anything that feeds input gets clicks and collider hooks.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine.h"

namespace gf {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The frame's view of touch and mouse, for game code.
class Input {
  public:
    static constexpr int kMouseButtons = 3;

    static int touchCount();
    // A copy of touch i (0 ≤ i < touchCount(); anything else logs an error and gives a default).
    static Touch GetTouch(int i);
    static const std::vector<Touch>& touches();

    // Went down this frame / is down / went up this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // (x, y, 0) in pixels.
    static Vector3 mousePosition();
    // Wheel steps since the previous frame: positive away from the user, negative towards.
    static float mouseScroll();

    // --- feeding, for backends and tests; takes effect at the next frame begin ---------------
    static void FeedTouchDown(int fingerId, Vector2 position);
    static void FeedTouchMove(int fingerId, Vector2 position);
    static void FeedTouchUp(int fingerId, Vector2 position);
    static void FeedTouchCancel(int fingerId);
    static void FeedMouseMove(Vector2 position);
    static void FeedMouseDown(int button, Vector2 position);
    static void FeedMouseUp(int button, Vector2 position);
    static void FeedMouseScroll(float steps);
};

// The per-scene input state and its frame-begin bookkeeping.
class InputSystem : public SceneSystem {
  public:
    explicit InputSystem(Scene& scene);

    void OnFrameBegin(float unscaledDelta) override;
    // A finger down, a button held or input not yet applied: the next frame is due at once.
    double NextWake() override;

    const std::vector<Touch>& touches() const { return touches_; }
    bool mouseDown(int button) const { return Valid(button) && mouse_[button].down; }
    bool mouseHeld(int button) const { return Valid(button) && mouse_[button].held; }
    bool mouseUp(int button) const { return Valid(button) && mouse_[button].up; }
    Vector2 mousePosition() const { return mousePosition_; }
    float mouseScroll() const { return scroll_; }

  private:
    friend class Input;
    enum class Kind : std::uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp
    };
    struct Change {
        Kind kind;
        int id;  // finger id or mouse button
        Vector2 position;
    };
    struct Button {
        bool down = false, held = false, up = false;
    };

    static bool Valid(int button) { return button >= 0 && button < Input::kMouseButtons; }
    void Feed(Change change) { pending_.push_back(change); }
    // Applies one change; false when it must wait a frame so the edge it would overwrite is seen.
    bool Apply(const Change& change, std::vector<int>& touchedFingers,
               std::vector<int>& touchedButtons);
    Touch* FindTouch(int fingerId);

    std::deque<Change> pending_;
    std::vector<Touch> touches_;
    Button mouse_[Input::kMouseButtons];
    Vector2 mousePosition_{};
    float pendingScroll_ = 0, scroll_ = 0;
};

}  // namespace gf
