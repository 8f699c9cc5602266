// Frames the field into the part of the screen the UI leaves free: the main camera's lens is
// set so that the field's box fills the frame rectangle, centred, whatever the screen's shape.
// It is worked out again whenever the screen changes size, from the camera's pose of that
// moment, so a view the camera blends to later keeps its own framing relative to it.
#pragma once

#include "platform/engine.h"

namespace gf {

class RectTransform;

class FieldFraming : public Component {
  public:
    static constexpr const char* kTypeName = "FieldFraming";

    Ref<RectTransform> frame;  // the free part of the screen
    Vector3 boundsMin{};       // the field's box in the world
    Vector3 boundsMax{};

    void Start() override { Frame(); }
    void LateUpdate() override;
    void Frame();

  private:
    unsigned screenGeneration_ = 0;
    Vector2 framedMin_{}, framedMax_{};
};

}  // namespace gf
