#include "assembly/OrientedPlace.h"

#include "platform/ui.h"

namespace gf {

void OrientedPlace::Apply() {
    const int now = Screen::width() > Screen::height() ? 1 : 0;
    if (now == applied_) return;
    applied_ = now;
    const Pose& pose = now ? turned : upright;
    transform().SetLocalPosition(pose.position);
    transform().SetLocalScale(pose.scale);
}

}  // namespace gf
