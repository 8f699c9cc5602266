// The pointer dispatch: turns the frame's pointer into UI clicks or collider hooks, in the
// pointer-events step of the frame.
//
// What to know before changing this file:
// - Pointer semantics (drags across a row of colliders depend on them exactly): a pointer
//   that goes down over a collider gives that collider's object OnPointerEnter (held) and then
//   OnPointerDown; moving while held onto another collider gives that one OnPointerEnter. Only a
//   held pointer enters anything. A pointer over a UI element belongs to the UI that frame: no
//   collider hears it, and a Button clicks when a press and its release both land on it.
//   Touch finger 0 is the pointer; with no touch at all, mouse button 0 is.
// - The hooks go to every active, enabled component of the collider's own object, in the order
//   they were added (no walk up to parents).
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace gf {

// Delivers the frame's pointer to the UI or to the collider under it, in the pointer-events
// step. Made when input is first fed to a scene.
class PointerSystem : public SceneSystem {
  public:
    static constexpr int kPointerFinger = 0;
    // A press that wanders further than this many screen pixels from where it went down is a
    // drag (a scrolling list), and lifting it clicks nothing.
    static constexpr float kClickSlop = 10;

    explicit PointerSystem(Scene& scene);
    void OnPointerEvents() override;

    // The collider the held pointer is on, if any.
    Collider* hovered() const { return hovered_.get(); }
    // While two fingers or more are down there is no pointer at all. While held, the pointer
    // enters and presses no collider (the finger left of a two-finger gesture, until every
    // finger is lifted); the UI still gets its presses.
    void HoldColliders(bool hold) { collidersHeld_ = hold; }

  private:
    Ref<Collider> hovered_;
    Ref<Button> pressedButton_;
    bool collidersHeld_ = false;
    Vector2 pressedAt_{};
};

}  // namespace gf
