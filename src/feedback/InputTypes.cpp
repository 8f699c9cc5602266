#include "feedback/InputTypes.h"

namespace gf {

void InputTypes::TouchDown(Vector3 /*pos*/, Rigidbody* /*rb*/) {}
void InputTypes::TouchHold(Vector3 /*pos*/, Rigidbody* /*rb*/, float /*speed*/) {}
void InputTypes::TouchUp(Vector3 /*pos*/, Rigidbody* /*rb*/) {}

}  // namespace gf
