// A widget laid out one way on a portrait screen and another on a landscape one (the hints
// that stand over the field on a phone held upright move into the top bar when it is turned).
#pragma once

#include "assembly/Widgets.h"
#include "platform/engine.h"

namespace gf {

class Text;

class OrientedLayout : public Component {
  public:
    static constexpr const char* kTypeName = "OrientedLayout";

    RectLayout portrait;
    RectLayout landscape;
    // The label's font size on each; 0 leaves the label as it is.
    float portraitFontSize = 0;
    float landscapeFontSize = 0;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    // Lays the widget out for the screen as it is now, when that changed.
    void Apply();

  private:
    int applied_ = -1;  // 0 portrait, 1 landscape
};

}  // namespace gf
