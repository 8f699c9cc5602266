#include "feedback/JoystickController.h"

#include "platform/physics.h"

namespace gf {

void JoystickController::TouchHold(Vector3 /*pos*/, Rigidbody* rb, float /*speed*/) {
    if (!rb) {
        Log::Error("JoystickController: no rigid body to move.");
        return;
    }
    if (!joystick) {
        Log::Error("JoystickController: no joystick is set.");
        return;
    }
    // The axes already carry the joystick's own snapping.
    rb->velocity = {joystick->Horizontal(), 0, joystick->Vertical()};
}

}  // namespace gf
