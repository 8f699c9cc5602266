// MovementController: a placeholder on the player object for movement that is not built yet.
// It has no hooks, so the frame skips it.
#pragma once

#include "platform/engine.h"

namespace gf {

class MovementController : public Component {
  public:
    static constexpr const char* kTypeName = "MovementController";
};

}  // namespace gf
