/*
 * Writes the chosen pose into the local transform and always reports success.
 */
#include "assembly/OrientedPlace.h"

namespace gf {

bool OrientedPlace::ApplyFor(bool isTurned) {
    const Pose& pose = isTurned ? turned : upright;
    transform().SetLocalPosition(pose.position);
    transform().SetLocalScale(pose.scale);
    return true;
}

}  // namespace gf
