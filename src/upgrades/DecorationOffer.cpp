/*
 * Keeps one decoration's button and labels in step with the yard and the money. Start subscribes
 * to both change events and fills the row once; after that each event runs Refresh, which reads
 * everything anew from the yard. A click only asks the yard to buy, and the row's look follows
 * from the events.
 */
#include "upgrades/DecorationOffer.h"

#include "core/GameController.h"
#include "core/PriceText.h"
#include "upgrades/Yard.h"

namespace gf {

void DecorationOffer::Start() {
    if (GameController* game = GameController::Instance())
        game->onMoneyChanged.AddListener(life(), [this] { Refresh(); });
    if (Yard* y = yard.get()) y->onChanged.AddListener(life(), [this] { Refresh(); });
    if (Button* buy = buyButton.get()) {
        buy->onClick.AddListener(life(), [this] {
            if (Yard* y = yard.get()) y->Buy(index);
        });
        buy->onRefused.AddListener(life(), [this] { onRefused.Invoke(); });
    }
    Refresh();
}

bool DecorationOffer::IsUsable() const {
    const Yard* y = yard.get();
    return y && y->CanBuy(index);
}

// Without a yard the row keeps the look it has.
void DecorationOffer::Refresh() {
    const Yard* y = yard.get();
    if (!y) return;
    const bool soldOut = y->SoldOut(index);
    const bool usable = IsUsable();
    if (Button* buy = buyButton.get()) buy->interactable = usable;
    // Sold out is tested first, so "NEED" is left for a decoration that is still on sale but
    // cannot be bought now.
    if (Text* text = buyText.get()) text->text = soldOut ? "OWNED" : usable ? "BUY" : "NEED";
    if (Text* text = priceText.get())
        text->text = soldOut ? std::string() : PriceText::GetText(y->Price(index));
    if (Text* text = ownedText.get()) text->text = OwnedLine(y->Count(index), y->Repeatable(index));
}

// A count of 3 gives "3 in the yard" only when repeatable; otherwise any count above 0 gives "In
// the yard".
std::string DecorationOffer::OwnedLine(int count, bool repeatable) {
    if (count <= 0) return repeatable ? "Collect them" : "Every farm";
    if (!repeatable || count == 1) return "In the yard";
    return std::to_string(count) + " in the yard";
}

}  // namespace gf
