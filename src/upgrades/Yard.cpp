/*
 * Sells decorations by index but counts them by name in the game's extras, so reordering the
 * authored list does not mix up what was bought. Price and SoldOut both build on Count, CanBuy
 * sets them against the money at hand, and Buy alone changes anything.
 */
#include "upgrades/Yard.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/GameData.h"
#include "feedback/SoundController.h"

namespace gf {

GameController* Yard::Game() const {
    return GameController::Instance();
}

int Yard::Count(std::size_t i) const {
    const GameController* game = Game();
    if (!game || i >= decorations.size()) return 0;
    const auto& bought = game->Extras().decorations;
    auto it = bought.find(decorations[i].name);
    return it == bought.end() ? 0 : it->second;
}

bool Yard::Repeatable(std::size_t i) const {
    return i < decorations.size() && decorations[i].priceGrowth > 1;
}

bool Yard::SoldOut(std::size_t i) const {
    if (i >= decorations.size()) return true;
    const int count = Count(i);
    return Repeatable(i) ? count >= GameExtras::kMostOfADecoration : count > 0;
}

std::int32_t Yard::PriceAfter(std::int32_t price, float growth, int bought) {
    double grown = static_cast<double>(price);
    if (growth > 1 && bought > 0)
        grown *= std::pow(static_cast<double>(growth), static_cast<double>(bought));
    // Negated so that an infinite or NaN result of pow also ends at the dearest price instead of
    // reaching the cast.
    if (!(grown < static_cast<double>(kDearest))) return static_cast<std::int32_t>(kDearest);
    // Three figures: $15.2M, not $15,187,500.
    const double unit = grown >= 1000 ? std::pow(10.0, std::floor(std::log10(grown)) - 2) : 1;
    // For 15,187,500 the log's floor is 7, so the unit is 10^5: 151.875 rounds to 152 and gives
    // 15,200,000. Below 1000 the unit is 1.
    const double rounded = std::round(grown / unit) * unit;
    // The lower bound turns a price of 0 into 1.
    return static_cast<std::int32_t>(std::clamp(rounded, 1.0, static_cast<double>(kDearest)));
}

std::int32_t Yard::Price(std::size_t i) const {
    if (i >= decorations.size()) return static_cast<std::int32_t>(kDearest);
    const Decoration& d = decorations[i];
    return PriceAfter(d.price, Repeatable(i) ? d.priceGrowth : 0, Count(i));
}

bool Yard::CanBuy(std::size_t i) const {
    const GameController* game = Game();
    const GameData* data = game ? game->GetGameData() : nullptr;
    return data && !SoldOut(i) && data->money >= Price(i);
}

bool Yard::Buy(std::size_t i) {
    if (!CanBuy(i)) return false;
    GameController* game = Game();
    // Kept before the money goes, so the money event already finds it bought.
    const std::int32_t price = Price(i);
    // The price had to be read before this line: Price depends on Count, so afterwards it would be
    // that of the next one.
    ++game->Extras().decorations[decorations[i].name];
    game->SpendMoney(price);
    if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->buy, 0, 1);
    onChanged.Invoke();
    // Comes last, when both the count and the money have changed.
    game->SaveAfterPurchase();
    return true;
}

}  // namespace gf
