// DecorationOffer: one decoration on the yard's page of the upgrade menu, with its buy button.
// It says whether a tap would buy it (the money reaches its price and it is not bought up), and
// a tap that would not is answered through the usable contract like an upgrade's.
#pragma once

#include <cstddef>
#include <string>

#include "core/Usable.h"
#include "platform/ui.h"

namespace gf {

class Yard;

class DecorationOffer : public Usable {
  public:
    static constexpr const char* kTypeName = "DecorationOffer";

    Ref<Yard> yard;
    std::size_t index = 0;  // which of the yard's decorations
    Ref<Button> buyButton;
    Ref<Text> buyText;    // "BUY", "NEED" or "OWNED"
    Ref<Text> priceText;  // the next one's price; empty once owned
    Ref<Text> ownedText;  // what the yard holds of it

    void Start() override;
    // Asked of the yard itself, so it holds while the yard's page is hidden (the menu's badge).
    bool IsUsable() const override;
    void Refresh();

    // "In the yard", "3 in the yard", or before the first one what it is for.
    static std::string OwnedLine(int count, bool repeatable);
};

}  // namespace gf
