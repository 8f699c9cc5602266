// A widget laid out one way on a portrait screen and another on a landscape one (the hints
// that stand over the field on a phone held upright move into the top bar when it is turned).
#pragma once

#include "assembly/OrientedToScreen.h"
#include "assembly/Widgets.h"

namespace gf {

class Text;

class OrientedLayout : public OrientedToScreen {
  public:
    static constexpr const char* kTypeName = "OrientedLayout";

    RectLayout portrait;
    RectLayout landscape;
    // The label's font size on each; 0 leaves the label as it is.
    float portraitFontSize = 0;
    float landscapeFontSize = 0;

  protected:
    // Lays the widget out; false while it has no rectangle yet.
    bool ApplyFor(bool turned) override;
};

}  // namespace gf
