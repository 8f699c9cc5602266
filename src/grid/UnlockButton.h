// Switches a button between its pressable look and a greyed-out one. Nothing in the game
// drives it; the scene wires it where it is wanted.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class UnlockButton : public Component {
  public:
    static constexpr const char* kTypeName = "UnlockButton";

    Ref<Button> button;
    Ref<Image> buttonImage;
    std::string enabled;  // sprite when pressable
    std::string disabled;
    Color disabledColor = Color::White();

    void SetButton(bool isUnlocked);
};

}  // namespace gf
