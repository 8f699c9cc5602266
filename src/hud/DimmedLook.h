// Draws a widget dimmed while it cannot be used (an upgrade the money does not reach, a cut
// too dear to plant), so a player reads it at a glance. Each frame it asks `dimmed` and gives
// the graphics their own colours or a darker, greyer version of them.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class DimmedLook : public Component {
  public:
    static constexpr const char* kTypeName = "DimmedLook";

    std::function<bool()> dimmed;
    // Adds a graphic, whose colour now is the one it shows when not dimmed.
    void Add(Graphic* graphic);

    void LateUpdate() override;
    // The colour a dimmed graphic of colour `c` shows.
    static Color Dim(Color c);

  private:
    struct Part {
        Ref<Graphic> graphic;
        Color normal;
    };
    std::vector<Part> parts_;
    int shown_ = -1;  // 0 normal, 1 dimmed
};

// Keeps a plot's buy button pressable exactly while the money covers the plot's price, through
// the button's own enabled and disabled looks.
class UnlockWhenAffordable : public Component {
  public:
    static constexpr const char* kTypeName = "UnlockWhenAffordable";

    std::function<bool()> affordable;
    Color enabledColor = Color::White();  // the button's colour while it can be pressed
    void LateUpdate() override;

  private:
    int shown_ = -1;
};

}  // namespace gf
