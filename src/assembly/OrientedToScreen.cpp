/*
 * Applies an orientation once, retrying at each call until ApplyFor accepts it.
 */
#include "assembly/OrientedToScreen.h"

#include "platform/ui.h"

namespace gf {

void OrientedToScreen::Apply() {
    // A square screen counts as upright.
    const int now = Screen::width() > Screen::height() ? 1 : 0;
    if (now == applied_) return;
    if (ApplyFor(now == 1)) applied_ = now;
}

}  // namespace gf
