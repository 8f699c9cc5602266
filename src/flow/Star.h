// Star: one star of the level-end rating, an empty outline and a fill that pops in.
#pragma once

#include "platform/engine.h"

namespace gf {

class Star : public Component {
  public:
    static constexpr const char* kTypeName = "Star";

    Ref<GameObject> _fill;
    Ref<GameObject> _outline;

    void SetOutline();
    void ResetStar();
    // Waits `delay` seconds, then shows the fill and scales the star up from zero with a slight
    // overshoot. The routine runs on whichever component starts it (the star controller).
    Routine FillStar(float duration, float delay);
};

}  // namespace gf
