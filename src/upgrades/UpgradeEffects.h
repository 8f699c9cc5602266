// UpgradeEffects: what the bought upgrade tiers do to play. It listens to the upgrade
// controller's purchases and its announcements after every level load, reads the announcing
// row's owned tier, and keeps the values the crops read when they are planted or fill a plot.
//
// At its own set-up it reads every row's saved tier too, so a game restarted with bought tiers
// plays with them from the first planting, whatever order the rows set up in.
#pragma once

#include "core/Singleton.h"
#include "platform/event.h"
#include "platform/type.h"

namespace gf {

class UpgradeController;

class UpgradeEffects : public Singleton<UpgradeEffects> {
  public:
    static constexpr const char* kTypeName = "UpgradeEffects";

    // A value changed; the catalogue shows its new growing times.
    Event onChanged;

    void Start() override;

    float CookingSpeed() const { return _cookingSpeed; }
    float EarningMultiplier() const { return _earningMultiplier; }
    // The full-plot multiplier bought, or 0 while no row has spoken.
    float BonusMultiplier() const { return _bonusMultiplier; }

    // For a cut planted now, through the registered effects (none: the authored values).
    // Seconds of growing time: the kind's time divided by the cooking speed.
    static float PlantedGrowingTime(int growingTime);
    // The earning one harvest pays before any bonus: ceil(earning × multiplier), in 32-bit
    // float like the harvest itself.
    static int PlantedEarning(int earning);
    // The multiplier a crop gets when its plot is full: the bought one, else its own.
    static float FullPlotMultiplier(float cropOwn);

    // The same rules for given values (the economy tool plays by them too).
    static float GrowingTimeAt(int growingTime, float cookingSpeed);
    static int EarningAt(int earning, float earningMultiplier);

  private:
    // Reads the owned tier of the row that just spoke.
    void Apply(Type upgradeType, GameObject* row);
    void ApplySavedTiers();

    Ref<UpgradeController> _upgradeController;
    float _cookingSpeed = 1;
    float _earningMultiplier = 1;
    float _bonusMultiplier = 0;
};

}  // namespace gf
