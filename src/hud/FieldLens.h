// Frames the field into the part of the screen the UI leaves free: the main camera's lens is
// set so that the field's box fills the frame rectangle, centred, whatever the screen's shape.
// It is worked out from the view the game plays in (the overview of the farm), again whenever
// the screen changes size or a farm of another size comes, so a view the camera blends to
// keeps its own framing relative to it.
#pragma once

#include "platform/engine.h"

namespace gf {

class RectTransform;

class FieldLens : public Component {
  public:
    static constexpr const char* kTypeName = "FieldLens";

    Ref<RectTransform> frame;  // the free part of the screen
    Vector3 boundsMin{};       // the field's box in the world
    Vector3 boundsMax{};
    Vector3 viewPosition{};  // the overview the box is framed from
    Vector3 viewAngles{};

    void Start() override { Frame(); }
    void LateUpdate() override;
    void Frame();
    // A farm of another size, seen from its own overview.
    void SetField(Vector3 min, Vector3 max, Vector3 position, Vector3 angles);

  private:
    unsigned screenGeneration_ = 0;
    Vector2 framedMin_{}, framedMax_{};
};

}  // namespace gf
