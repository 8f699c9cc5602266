// A component that sets its object one way while the screen is upright and another while it is
// turned, once at each turn of the screen (looked at every frame: two integers compared).
#pragma once

#include "platform/engine.h"

namespace gf {

class OrientedToScreen : public Component {
  public:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    // Sets the object for the screen as it is now, when that changed.
    void Apply();

  protected:
    // Sets the object for a turned (wider than tall) screen or an upright one; false when it
    // cannot yet, so that it is asked again.
    virtual bool ApplyFor(bool turned) = 0;

  private:
    int applied_ = -1;  // 0 upright, 1 turned
};

}  // namespace gf
