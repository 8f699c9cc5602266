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
    // When above 0: the widget shrinks (down to minScale) so that its first child is no wider
    // on the screen than this many world units at the point, so a price tag stays on its
    // plot when the field is framed small (a phone turned sideways).
    float worldWidth = 0;
    float minScale = 0.6f;

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

  private:
    void Follow();
};

}  // namespace gf
