/*
 * Turns the owned tiers of three kinds of upgrade row into the numbers crops use. Start subscribes
 * to two controller events and then reads the saved tiers; both ways end in Apply, which picks the
 * field by the row's type and raises onChanged only when its number moved. The static Planted
 * functions and FullPlotMultiplier read those fields through the registered instance and fall back
 * to neutral or authored values without one, while GrowingTimeAt and EarningAt hold the bare
 * arithmetic.
 */
#include "upgrades/UpgradeEffects.h"

#include <cmath>
#include <limits>

#include "core/GameController.h"
#include "platform/log.h"
#include "upgrades/CookingSpeedUpgrade.h"
#include "upgrades/EarningsUpgrade.h"
#include "upgrades/FullPlotBonusUpgrade.h"
#include "upgrades/UpgradeController.h"

namespace gf {

namespace {

// A tier value that would stop the grill or pay nothing is an authoring slip: keep the old one.
bool Usable(float value, Type type) {
    // Zero must not get through, since GrowingTimeAt divides by the cooking speed. NaN already
    // fails the first comparison; isfinite is there for infinity.
    if (value > 0 && std::isfinite(value)) return true;
    Log::Error("UpgradeEffects: " + type.FullName() + " has a tier value of " +
               std::to_string(value) + "; the effect stays as it was");
    return false;
}

// Takes the owned tier of a row of kind U into value; true when that changed it.
template <class U>
bool TakeOwnedValue(GameObject* row, float& value) {
    // A null row, a row without a U and an empty tier list all leave value untouched, and
    // CurrentTier is asked only once there is a tier.
    U* upgrade = row ? row->GetComponent<U>() : nullptr;
    if (!upgrade || upgrade->Tiers.empty()) return false;
    float owned = upgrade->CurrentTier().Value;
    if (!Usable(owned, Type::Of<U>())) return false;
    // Exact comparison is enough here: announcing the same tier again yields the same float, so
    // listeners are not woken for nothing.
    const bool changed = owned != value;
    value = owned;
    return changed;
}

}  // namespace

void UpgradeEffects::Start() {
    _upgradeController = UpgradeController::Request();
    if (UpgradeController* uc = _upgradeController.get()) {
        uc->OnUpgrade.AddListener(life(), [this] {
            Apply(_upgradeController->UpgradeType(), _upgradeController->UpgradeObject());
        });
        uc->OnUpgradeInitialization.AddListener(life(), [this] {
            Apply(_upgradeController->UpgradeType(), _upgradeController->UpgradeObject());
        });
    }
    // Runs even when no controller was found, because the rows are looked up in the scene.
    ApplySavedTiers();
}

void UpgradeEffects::ApplySavedTiers() {
    Scene& s = scene();
    for (auto* row : s.FindObjectsOfType<CookingSpeedUpgrade>())
        Apply(Type::Of<CookingSpeedUpgrade>(), &row->gameObject());
    for (auto* row : s.FindObjectsOfType<EarningsUpgrade>())
        Apply(Type::Of<EarningsUpgrade>(), &row->gameObject());
    for (auto* row : s.FindObjectsOfType<FullPlotBonusUpgrade>())
        Apply(Type::Of<FullPlotBonusUpgrade>(), &row->gameObject());
}

void UpgradeEffects::Apply(Type upgradeType, GameObject* row) {
    bool changed = false;
    // Any other kind of upgrade falls through with changed still false.
    if (upgradeType.Is<CookingSpeedUpgrade>())
        changed = TakeOwnedValue<CookingSpeedUpgrade>(row, _cookingSpeed);
    else if (upgradeType.Is<EarningsUpgrade>())
        changed = TakeOwnedValue<EarningsUpgrade>(row, _earningMultiplier);
    else if (upgradeType.Is<FullPlotBonusUpgrade>())
        changed = TakeOwnedValue<FullPlotBonusUpgrade>(row, _bonusMultiplier);
    if (changed) onChanged.Invoke();
}

float UpgradeEffects::PlantedGrowingTime(int growingTime) {
    UpgradeEffects* effects = Instance();
    return GrowingTimeAt(growingTime, effects ? effects->_cookingSpeed : 1.0f);
}

int UpgradeEffects::PlantedEarning(int earning) {
    UpgradeEffects* effects = Instance();
    // A franchise's bonus comes on top of the bought earnings.
    const GameController* game = GameController::Instance();
    const auto franchise = static_cast<float>(game ? game->Extras().franchiseBonus : 1.0);
    return EarningAt(earning, (effects ? effects->_earningMultiplier : 1.0f) * franchise);
}

float UpgradeEffects::GrowingTimeAt(int growingTime, float cookingSpeed) {
    return static_cast<float>(growingTime) / cookingSpeed;
}

int UpgradeEffects::EarningAt(int earning, float earningMultiplier) {
    // Rounds up, so a fraction favours the player: 5 at 1.5 is 7.5 and pays 8.
    float amount = std::ceil(static_cast<float>(earning) * earningMultiplier);
    // 2147483648 is 2^31, the first float past the int range, where the cast would be undefined.
    // The negated test sends NaN this way too.
    if (!(amount < 2147483648.0f)) return std::numeric_limits<int>::max();
    return static_cast<int>(amount);
}

float UpgradeEffects::FullPlotMultiplier(float cropOwn) {
    UpgradeEffects* effects = Instance();
    return effects && effects->_bonusMultiplier > 0 ? effects->_bonusMultiplier : cropOwn;
}

}  // namespace gf
