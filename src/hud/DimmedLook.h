// Draws a widget dimmed while it cannot be used (an upgrade the money does not reach, a cut
// too dear to plant), so a player reads it at a glance. It asks the thing it shows whether it
// is usable as it starts and again on the thing's onUsableChanged, and gives the graphics their
// own colours or a darker, greyer version.
#pragma once

#include <vector>

#include "core/Usable.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class DimmedLook : public Component {
  public:
    static constexpr const char* kTypeName = "DimmedLook";

    Ref<Usable> usable;  // dimmed while it is not usable
    // Adds a graphic, whose colour now is the one it shows when not dimmed.
    void Add(Graphic* graphic);

    void Start() override;
    // The colour a dimmed graphic of colour `c` shows.
    static Color Dim(Color c);

  private:
    void Show();

    struct Part {
        Ref<Graphic> graphic;
        Color normal;
    };
    std::vector<Part> parts_;
    int shown_ = -1;  // 0 normal, 1 dimmed
};

// Keeps a plot's buy button pressable exactly while the plot is usable (the money covers its
// price), through the button's own enabled and disabled looks; like DimmedLook it follows the
// plot's onUsableChanged.
class UnlockWhenAffordable : public Component {
  public:
    static constexpr const char* kTypeName = "UnlockWhenAffordable";

    Ref<Usable> usable;                   // the plot the button sells
    Color enabledColor = Color::White();  // the button's colour while it can be pressed
    void Start() override;

  private:
    void Show();

    int shown_ = -1;
};

}  // namespace gf
