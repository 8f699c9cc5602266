// The on-screen floating joystick: it appears where a finger lands inside its area, and the
// finger's offset from that point, in units of the handle range, gives two axes in [-1, 1].
//
// Whoever owns the pointer (the input controller or the UI dispatch) feeds it with PointerDown,
// Drag and PointerUp in screen pixels; the joystick itself reads no input, so tests drive it
// directly. Snapping is per axis: a snapped axis reads -1, 0 or +1. It reads 0 while the stick
// points within kSnapConeDegrees of the other axis, so a push that is mostly up does not also
// count as a full push sideways.
#pragma once

#include "platform/engine.h"

namespace gf {

class FloatingJoystick : public Component {
  public:
    static constexpr const char* kTypeName = "FloatingJoystick";
    static constexpr float kSnapConeDegrees = 22.5f;

    float handleRange = 100;  // pixels of finger travel for a full push
    float deadZone = 0;       // pushes shorter than this (in [0, 1]) read as no push
    bool snapX = false;
    bool snapY = false;

    // Raw axes, after the dead zone; what the game reads is Horizontal / Vertical.
    Vector2 Direction() const { return input_; }
    float Horizontal() const;
    float Vertical() const;

    bool IsHeld() const { return held_; }
    Vector2 Origin() const { return origin_; }  // where the current touch landed

    void PointerDown(Vector2 screenPoint);
    void Drag(Vector2 screenPoint);
    void PointerUp();

  private:
    // The snapped value of one axis; `along` is that axis's raw value, `across` the other's.
    static float Snap(float along, float across);

    Vector2 origin_{};
    Vector2 input_{};
    bool held_ = false;
};

}  // namespace gf
