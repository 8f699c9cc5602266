// Franchise: the endless farm bought up and every upgrade's last tier owned (nothing left to
// buy), the player may open a new franchise: the game starts
// over at the first farm with money and plots afresh, the upgrades kept, and a bonus on every
// harvest from then on that grows with the money ever harvested, so each loop runs faster than
// the one before. The level counter runs on (the level list starts over past its end), and the
// franchise's level, bonus and lifetime earnings live in the game's extras.
#pragma once

#include <functional>

#include "platform/engine.h"
#include "platform/event.h"

namespace gf {

class Farm;
class GameController;
class LevelController;

class Franchise : public Component {
  public:
    static constexpr const char* kTypeName = "Franchise";

    // The bonus grows by this much for every doubling of the lifetime earnings over the scale.
    static constexpr double kBonusPerDoubling = 0.25;
    static constexpr double kEarningsScale = 2'000'000;

    Ref<LevelController> _levelController;
    // Authored: how many upgrade tiers are left to buy; none set, the upgrades are no
    // condition. Whoever sets it raises onChanged when a tier is bought.
    std::function<int()> tiersLeft;

    // Raised when a plot of the endless farm or a tier is bought, when a new franchise can be
    // opened, and when one was.
    Event onChanged;

    void Start() override;

    // The endless farm is bought up and every tier owned: a new franchise may be opened.
    bool Available() const;
    // The endless farm is bought up but tiers are left: how many stand before the offer; 0
    // otherwise (no endless farm, plots left, or nothing left to buy).
    int TiersStillToBuy() const;
    // The bonus multiplier a franchise opened now would give, and the one that holds now.
    double NextBonus() const;
    double Bonus() const;
    int Level() const;
    // Opens it: on to the first farm, the money back to the start's, the bonus raised.
    void Open();

    // 1 + kBonusPerDoubling × log2(1 + lifetime / kEarningsScale), never below the last bonus.
    static double BonusFor(double lifetimeEarnings, double lastBonus);

  private:
    void OnLevelLoaded();
    bool EndlessFarmBoughtUp() const;

    Ref<GameController> _gameController;
    Ref<Farm> _farm;
};

}  // namespace gf
