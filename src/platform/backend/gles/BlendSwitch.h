// Whether blending is on, remembered so the passes switch it only when it changes: blending
// reads back every pixel it covers, so opaque surfaces go without it, and a state change per
// draw would cost more than it saves.
#pragma once

#include <GLES3/gl3.h>

namespace gf::gl {

class BlendSwitch {
  public:
    void Set(bool on) {
        if (on == on_) return;
        if (on)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        on_ = on;
    }
    // Someone else has just switched it.
    void Assume(bool on) { on_ = on; }

  private:
    bool on_ = false;
};

}  // namespace gf::gl
