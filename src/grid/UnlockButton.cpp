/*
 * Switches the button and its image separately, so a missing reference to one leaves the other
 * working.
 */
#include "grid/UnlockButton.h"

namespace gf {

void UnlockButton::SetButton(bool isUnlocked) {
    if (Button* b = button.get()) b->SetEnabled(isUnlocked);
    Image* image = buttonImage.get();
    if (!image) return;
    image->sprite = isUnlocked ? enabled : disabled;
    image->color = isUnlocked ? Color(1, 1, 1, 1) : disabledColor;
}

}  // namespace gf
