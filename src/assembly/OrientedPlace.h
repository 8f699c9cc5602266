// Stands a piece of the field's setting at one place (and size) while the screen is upright and
// at another while it is turned, where that screen shows the yard (beside the field rather than
// behind it).
#pragma once

#include "assembly/OrientedToScreen.h"

namespace gf {

class OrientedPlace : public OrientedToScreen {
  public:
    static constexpr const char* kTypeName = "OrientedPlace";

    struct Pose {
        Vector3 position{};  // local
        Vector3 scale{1, 1, 1};
    };
    Pose upright;
    Pose turned;

  protected:
    bool ApplyFor(bool isTurned) override;
};

}  // namespace gf
