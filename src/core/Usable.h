// Usable: something the player taps to have (a cut on the catalogue, a plot's price tag, an
// upgrade's next tier) says whether a tap would be taken now, and tells when one was refused.
// The rule is the thing's own, in its subsystem; the widgets that show it (the dimmed look, the
// buy button's looks, the shake and "no" of a refusal) only ask and listen, and never read a
// sprite or a colour back to find out. They ask once as they start and again on
// onUsableChanged, never each frame: a thing whose answer can change raises it.
#pragma once

#include "platform/engine.h"
#include "platform/event.h"

namespace gf {

class Usable : public Component {
  public:
    // Whether a tap would be taken now, as the thing shows itself.
    virtual bool IsUsable() const = 0;

    // A tap on it that was not taken (too dear, not yet bought, nothing left to buy).
    Event onRefused;
    // IsUsable() may answer otherwise now (raised at least whenever it does).
    Event onUsableChanged;
};

}  // namespace gf
