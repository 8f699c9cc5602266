// A canvas over the whole screen for the UI drawing's tests, and widgets laid on it: each a
// rectangle at a place and size from its parent's bottom-left corner.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf::test {

class TestCanvas {
  public:
    explicit TestCanvas(Scene& scene);

    Transform* root() const { return root_; }
    GameObject* Box(Transform* parent, Vector2 at, Vector2 size);
    Image* Picture(Transform* parent, Vector2 at, Vector2 size, Color c, const char* sprite = "");
    Text* Label(Transform* parent, Vector2 at, Vector2 size, Color c, const char* text);

  private:
    Scene& scene_;
    Transform* root_ = nullptr;
};

}  // namespace gf::test
