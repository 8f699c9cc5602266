/*
 * Swaps the image's sprite to match the switch; without an image it does nothing.
 */
#include "hud/MutedIcon.h"

#include "platform/ui.h"

namespace gf {

void MutedIcon::Show(bool switchedOn) {
    if (Image* image = icon.get()) image->sprite = switchedOn ? on : off;
}

}  // namespace gf
