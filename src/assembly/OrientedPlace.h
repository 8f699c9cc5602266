// Stands a piece of the field's setting at one place (and size) while the screen is upright and
// at another while it is turned, where that screen shows the yard (beside the field rather than
// behind it).
#pragma once

#include "platform/engine.h"

namespace gf {

class OrientedPlace : public Component {
  public:
    static constexpr const char* kTypeName = "OrientedPlace";

    struct Pose {
        Vector3 position{};  // local
        Vector3 scale{1, 1, 1};
    };
    Pose upright;
    Pose turned;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    // Moves the object for the screen as it is now, when that changed.
    void Apply();

  private:
    int applied_ = -1;  // 0 upright, 1 turned
};

}  // namespace gf
