// InputTypes: the base of components that steer a rigid body from a touch. The hooks do
// nothing here; a component overrides the ones it needs.
#pragma once

#include "platform/engine.h"

namespace gf {

class Rigidbody;

class InputTypes : public Component {
  public:
    static constexpr const char* kTypeName = "InputTypes";

    virtual void TouchDown(Vector3 pos, Rigidbody* rb);
    virtual void TouchHold(Vector3 pos, Rigidbody* rb, float speed);
    virtual void TouchUp(Vector3 pos, Rigidbody* rb);
};

}  // namespace gf
