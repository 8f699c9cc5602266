#include <gtest/gtest.h>

#include <memory>

#include "core/ItemObjectData.h"
#include "core/TimeAway.h"

namespace gf {
namespace {

TEST(TimeAwayTest, OnlyTimeForwardCountsAndAtMostTheCap) {
    const struct {
        const char* name;
        double lastSave, now, counted;
    } cases[] = {
        {"an hour", 1000, 1000 + 3600, 3600},
        {"no save before", 0, 5000, 0},
        {"a clock set back", 9000, 5000, 0},
        {"two days", 1000, 1000 + 2 * 86400, TimeAway::kMaxSeconds},
        {"just the cap", 1000, 1000 + TimeAway::kMaxSeconds, TimeAway::kMaxSeconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeAway::Counted(c.lastSave, c.now), c.counted);
    }
}

std::shared_ptr<ItemObjectData> Crop(const char* kind, float growing, float elapsed) {
    auto cells = std::make_shared<NetList<Coord>>();
    return std::make_shared<ItemObjectData>(cells, Type::Named(kind), growing, 10, elapsed);
}

TEST(TimeAwayTest, GrowingCropsCookOnAndRipeOnesWait) {
    GameData data;
    data.ItemObjects->Set({0, 0}, Crop("Patty", 6, 1));           // ripe while away
    data.ItemObjects->Set({0, 1}, Crop("Steak", 7200, 100));      // still cooking
    data.ItemObjects->Set({0, 2}, Crop("Steak", 60, 60));         // was ripe already
    data.ItemObjects->Set({0, 3}, Crop("Patty", 6, 0));           // ripe while away
    const AwayReport report = TimeAway::Apply(data, 1800, 2.0f);  // an hour of game time

    EXPECT_EQ(data.ItemObjects->Find({0, 0})->get()->TimeElapsed, 6);  // stops at ripe
    EXPECT_EQ(data.ItemObjects->Find({0, 1})->get()->TimeElapsed, 3700);
    EXPECT_EQ(data.ItemObjects->Find({0, 2})->get()->TimeElapsed, 60);
    EXPECT_EQ(report.cookedInAll, 3);
    EXPECT_EQ(report.readyInAll, 2);
    EXPECT_EQ(report.cooked.at("Patty"), 2);
    EXPECT_EQ(report.ready.at("Patty"), 2);
    EXPECT_EQ(report.cooked.at("Steak"), 1);
    EXPECT_EQ(report.ready.count("Steak"), 0u);
}

TEST(TimeAwayTest, NoTimeAwayChangesNothing) {
    GameData data;
    data.ItemObjects->Set({0, 0}, Crop("Patty", 6, 1));
    const AwayReport report = TimeAway::Apply(data, 0, 1.0f);
    EXPECT_TRUE(report.Empty());
    EXPECT_EQ(data.ItemObjects->Find({0, 0})->get()->TimeElapsed, 1);
}

}  // namespace
}  // namespace gf
