// The upgrade menu: its button opens it into what the screen shows.
#include <gtest/gtest.h>

#include "support/LayoutDump.h"

namespace {

using namespace e2e;

TEST(LayoutTest, TheMenuButtonOpensTheMenuIntoTheDump) {
    TempFolder folder;
    Dump d = Play(folder, "menu", Size{540, 960}, "tap-ui UpgradesButton\nwait 1\n");
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    const nlohmann::json* close = Find(d, "CloseUpgrades");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->at("pressable").get<bool>());
    const nlohmann::json* buy = Find(d, "BuyCookingSpeedUpgrade");
    ASSERT_NE(buy, nullptr);
    // $15 does not buy the first tier.
    EXPECT_FALSE(buy->at("pressable").get<bool>());
}

}  // namespace
