// Keeps a screen-space widget over a point of the field (a plot's price and buy button), so
// it stays on its plot while the camera blends.
#pragma once

#include "platform/engine.h"

namespace gf {

class WorldAnchor : public Component {
  public:
    static constexpr const char* kTypeName = "WorldAnchor";

    Vector3 worldPoint{};
    Vector2 screenOffset{};

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

  private:
    void Follow();
};

}  // namespace gf
