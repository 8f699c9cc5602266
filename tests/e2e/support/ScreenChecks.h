// What the catalogue and the win screen show, held against a dump of them.
#pragma once

#include <string>

#include "support/LayoutDump.h"

namespace e2e {

// The catalogue says that it scrolls: an edge shows its hint exactly while the card on sale
// at that end of the row is not seen whole (cut by the edge, or scrolled out of sight).
void HintsAtHiddenCards(const Dump& d, Size size, const std::string& step, const std::string& first,
                        const std::string& last);

// The card in hand is marked: its outline shows and it stands above the others in the row;
// every other card rests in the row without one ("" for no card in hand).
void MarksTheCardInHand(const Dump& d, Size size, const std::string& step,
                        const std::string& inHand);

// The win screen names the farm, rates it and says what comes next, in rows that never run
// into each other.
void WinScreenReads(const Dump& d, Size size);

}  // namespace e2e
