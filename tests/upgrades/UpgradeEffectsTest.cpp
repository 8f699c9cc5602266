#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "core/SaveLoadController.h"
#include "flow/LevelController.h"
#include "platform/engine.h"
#include "support/TempDataFolder.h"
#include "upgrades/CookingSpeedUpgrade.h"
#include "upgrades/EarningsUpgrade.h"
#include "upgrades/FullPlotBonusUpgrade.h"
#include "upgrades/UpgradeController.h"
#include "upgrades/UpgradeEffects.h"

namespace gf {
namespace {

struct DescribeCase {
    std::string (*describe)(const float&);
    float value;
    const char* text;
};

TEST(UpgradeEffectsTest, EachTierSaysWhatItGives) {
    // 1.15 has no exact float: 1.15f is slightly less, so its gain is about 14.999998 percent and
    // must be rounded, not cut, to read 15. The 1.0 rows check the wording for no gain.
    const DescribeCase cases[] = {
        {&CookingSpeedUpgrade::Describe, 1.0f, "Normal cooking"},
        {&CookingSpeedUpgrade::Describe, 1.25f, "Cooks 25% faster"},
        {&CookingSpeedUpgrade::Describe, 2.0f, "Cooks 100% faster"},
        {&EarningsUpgrade::Describe, 1.0f, "Normal pay"},
        {&EarningsUpgrade::Describe, 1.15f, "Cuts pay 15% more"},
        {&FullPlotBonusUpgrade::Describe, 1.5f, "Full plot pays x1.5"},
        {&FullPlotBonusUpgrade::Describe, 1.75f, "Full plot pays x1.75"},
        {&FullPlotBonusUpgrade::Describe, 2.0f, "Full plot pays x2"},
    };
    for (const DescribeCase& c : cases) EXPECT_EQ(c.describe(c.value), c.text) << c.value;
}

// The saved tiers play from the first planting by two paths, each on its own: the effects read
// every row's owned tier at their own set-up (a game restarted with bought tiers), and again
// when a row announces itself after a level load (a record replaced under a running game).
class UpgradeEffectsSceneTest : public ::testing::Test {
  protected:
    void Build(int savedCookingTier) {
        auto tmpl = MakeTemplate("Game", [](GameObject& root) {
            auto* gc = root.AddComponent<GameController>();
            gc->autoStart = false;
            gc->autoSave = false;
            root.AddComponent<UpgradeController>();
            root.AddComponent<LevelController>()->autoLoad = false;
            root.AddComponent<UpgradeEffects>();
            auto* row = CreateGameObject("CookingSpeedUpgrade", &root.transform())
                            ->AddComponent<CookingSpeedUpgrade>();
            row->Tiers = {{0, 1.0f}, {10, 1.25f}, {20, 2.0f}};
            GameObject* sauce = CreateGameObject("EarningsUpgrade", &root.transform());
            sauce->AddComponent<EarningsUpgrade>()->Tiers = {{0, 1.0f}, {10, 1.5f}};
            GameObject* bonus = CreateGameObject("FullPlotBonusUpgrade", &root.transform());
            bonus->AddComponent<FullPlotBonusUpgrade>()->Tiers = {{0, 1.5f}, {10, 3.0f}};
        });
        // The record is the loaded one: its tiers are in place before anything sets up.
        GameData saved;
        saved.UpgradeData->Set("CookingSpeedUpgrade", savedCookingTier);
        saved.UpgradeData->Set("EarningsUpgrade", 1);
        saved.UpgradeData->Set("FullPlotBonusUpgrade", 1);
        SaveLoadController::SaveData(saved);
        scene.Instantiate(*tmpl);
        scene.Step(1.0f / 60);
    }

    TempDataFolder data;
    Scene scene;
};

TEST_F(UpgradeEffectsSceneTest, SavedTiersPlayFromTheStartWithoutALevelLoad) {
    Build(2);
    UpgradeEffects* effects = UpgradeEffects::Instance();
    ASSERT_NE(effects, nullptr);
    EXPECT_FLOAT_EQ(effects->CookingSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(effects->EarningMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(effects->BonusMultiplier(), 3.0f);
    EXPECT_FLOAT_EQ(UpgradeEffects::PlantedGrowingTime(10), 5.0f);
    EXPECT_EQ(UpgradeEffects::PlantedEarning(9), 14);
    EXPECT_FLOAT_EQ(UpgradeEffects::FullPlotMultiplier(2.0f), 3.0f);
}

TEST_F(UpgradeEffectsSceneTest, ALevelLoadReadsTheTiersTheRecordHoldsThen) {
    Build(1);
    UpgradeEffects* effects = UpgradeEffects::Instance();
    ASSERT_NE(effects, nullptr);
    ASSERT_FLOAT_EQ(effects->CookingSpeed(), 1.25f);
    // The record changes under the running game; the next level load brings the effects to it.
    *GameController::Instance()->GetGameData()->UpgradeData->Find("CookingSpeedUpgrade") = 2;
    *GameController::Instance()->GetGameData()->UpgradeData->Find("EarningsUpgrade") = 0;
    EXPECT_FLOAT_EQ(effects->CookingSpeed(), 1.25f);
    LevelController::Instance()->onLevelLoaded.Invoke();
    EXPECT_FLOAT_EQ(effects->CookingSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(effects->EarningMultiplier(), 1.0f);
}

}  // namespace
}  // namespace gf
