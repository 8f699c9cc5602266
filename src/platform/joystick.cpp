/*
 * Turns a drag's offset from the landing point into an axis pair no longer than 1, read raw or
 * snapped per axis.
 */
#include "platform/joystick.h"

#include <cmath>

namespace gf {

float FloatingJoystick::Horizontal() const {
    return snapX ? Snap(input_.x, input_.y) : input_.x;
}

float FloatingJoystick::Vertical() const {
    return snapY ? Snap(input_.y, input_.x) : input_.y;
}

void FloatingJoystick::PointerDown(Vector2 screenPoint) {
    held_ = true;
    origin_ = screenPoint;
    input_ = {};
}

void FloatingJoystick::Drag(Vector2 screenPoint) {
    if (!held_) return;
    Vector2 v = handleRange > 0 ? (screenPoint - origin_) / handleRange : Vector2{};
    float len = v.Length();
    // A NaN length would pass both comparisons, so isfinite turns it into no push.
    if (!std::isfinite(len) || len < deadZone || len == 0) {
        input_ = {};
        return;
    }
    // Keeps the direction: (3, 4) becomes (0.6, 0.8).
    input_ = len > 1 ? v / len : v;
}

void FloatingJoystick::PointerUp() {
    held_ = false;
    input_ = {};
}

float FloatingJoystick::Snap(float along, float across) {
    if (along == 0) return 0;
    // Angle between the push and this axis, folded into [0, 90] degrees.
    float angle = std::atan2(std::fabs(across), std::fabs(along)) * kRad2Deg;
    // With a 22.5 degree cone, pushes more than 67.5 degrees off this axis read 0.
    if (angle > 90 - kSnapConeDegrees) return 0;
    return along > 0 ? 1.0f : -1.0f;
}

}  // namespace gf
