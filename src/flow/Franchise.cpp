#include "flow/Franchise.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/GameData.h"
#include "flow/Farm.h"
#include "flow/LevelController.h"
#include "grid/Map.h"

namespace gf {

namespace {
// What a new record holds: the money a franchise starts with.
constexpr int kStartingMoney = 15;
}  // namespace

void Franchise::Start() {
    _gameController = GameController::Instance();
    if (GameController* game = _gameController.get())
        game->onHarvested.AddListener(life(), [this](const std::string&, int amount) {
            if (GameController* g = _gameController.get())
                g->Extras().lifetimeEarnings += std::max(0, amount);
        });
    if (LevelController* levels = _levelController.get())
        levels->onLevelLoaded.AddListener(life(), [this] { OnLevelLoaded(); });
}

void Franchise::OnLevelLoaded() {
    _farm = scene().FindObjectOfType<Farm>();
    Farm* farm = _farm.get();
    if (farm && farm->endless && farm->_map)
        farm->_map->onPlotBought.AddListener(farm->life(), [this] { onChanged.Invoke(); });
    onChanged.Invoke();
}

bool Franchise::Available() const {
    return EndlessFarmBoughtUp() && (!tiersLeft || tiersLeft() <= 0);
}

int Franchise::TiersStillToBuy() const {
    return EndlessFarmBoughtUp() && tiersLeft ? std::max(0, tiersLeft()) : 0;
}

bool Franchise::EndlessFarmBoughtUp() const {
    const Farm* farm = _farm.get();
    return farm && farm->endless && farm->IsBoughtUp() && _gameController;
}

double Franchise::BonusFor(double lifetimeEarnings, double lastBonus) {
    const double grown =
        1 + kBonusPerDoubling * std::log2(1 + std::max(0.0, lifetimeEarnings) / kEarningsScale);
    return std::max(grown, lastBonus);
}

double Franchise::NextBonus() const {
    const GameController* game = _gameController.get();
    return game ? BonusFor(game->Extras().lifetimeEarnings, game->Extras().franchiseBonus) : 1;
}

double Franchise::Bonus() const {
    const GameController* game = _gameController.get();
    return game ? game->Extras().franchiseBonus : 1;
}

int Franchise::Level() const {
    const GameController* game = _gameController.get();
    return game ? game->Extras().franchiseLevel : 0;
}

void Franchise::Open() {
    GameController* game = _gameController.get();
    if (!game || !Available()) return;
    GameExtras& extras = game->Extras();
    extras.franchiseBonus = NextBonus();
    ++extras.franchiseLevel;
    _farm.reset();
    // Past the endless farm the level list starts over at the first farm: a record never holds
    // a level past its last farm, so the next level is the first. Leaving pays what is ripe;
    // the new franchise then starts with a new record's money.
    if (GameData* data = game->GetGameData()) data->level = -1;
    game->IncreaseLevel();
    if (GameData* data = game->GetGameData()) game->AddMoney(kStartingMoney - data->money);
    game->SaveAfterPurchase();
    onChanged.Invoke();
}

}  // namespace gf
