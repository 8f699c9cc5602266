// JoystickController: while a touch is held, the body moves on the ground plane as the
// on-screen joystick points (its Horizontal axis on x, its Vertical axis on z).
#pragma once

#include "feedback/InputTypes.h"
#include "platform/joystick.h"

namespace gf {

class JoystickController : public InputTypes {
  public:
    static constexpr const char* kTypeName = "JoystickController";

    Ref<FloatingJoystick> joystick;
    Ref<Rigidbody> manuelAimObject;  // authored for aiming by hand; nothing reads it yet

    void TouchHold(Vector3 pos, Rigidbody* rb, float speed) override;
};

}  // namespace gf
