// MovementController: a placeholder on the player object for movement that is not built yet.
#pragma once

#include "platform/engine.h"

namespace gf {

class MovementController : public Component {
  public:
    static constexpr const char* kTypeName = "MovementController";

    void Start() override {}
    void Update() override {}
};

}  // namespace gf
