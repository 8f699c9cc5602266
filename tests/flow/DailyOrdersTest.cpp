#include <gtest/gtest.h>

#include "flow/DailyOrders.h"
#include "hud/DailyOrdersPanel.h"

namespace gf {
namespace {

// Backyard's short cuts, cheapest first.
DailyOrders::Farm Backyard() {
    DailyOrders::Farm farm;
    farm.cuts = {{"Patty", 1, 6, 5, 4.0 / 6},
                 {"Sausage", 2, 12, 14, 30.0 / 24},
                 {"Stick", 3, 20, 60, 90.0 / 60}};
    return farm;
}

TEST(DailyOrdersTest, OrdersAreSizedByTheBestCutTheMoneyBuys) {
    const struct {
        const char* name;
        int openCells;
        int64_t money, day;
        int streak;
        const char* crop;
        int64_t harvest, earn;
        int32_t reward;
    } cases[] = {
        // Nothing buys anything: the cheapest cut. 4/6 a cell-second on nine cells at half
        // pace is $180 a minute: $900 to earn in five, $2,700 for a quarter hour.
        {"broke", 9, 0, 0, 1, "Patty", 50, 900, 2700},
        // Stick buys: $405 a minute. The day picks the cut among the three.
        {"stick day 0", 9, 100, 0, 1, "Patty", 50, 2000, 6100},
        {"stick day 1", 9, 100, 1, 1, "Sausage", 50, 2000, 6100},
        {"stick day 2", 9, 100, 2, 1, "Stick", 25, 2000, 6100},
        // Twice the field, twice the income; the harvest stays sized for one plot.
        {"two plots", 18, 100, 2, 1, "Stick", 25, 4100, 12000},
        // A week in a row: 1.3 times the reward.
        {"a week", 9, 100, 2, 7, "Stick", 25, 2000, 7900},
        {"past a week", 9, 100, 2, 30, "Stick", 25, 2000, 7900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto orders = DailyOrders::MakeOrders(Backyard(), c.openCells, c.money, c.day, c.streak);
        ASSERT_EQ(orders.size(), 3u);
        EXPECT_EQ(orders[0].kind, DailyOrder::Kind::Harvest);
        EXPECT_EQ(orders[0].crop, c.crop);
        EXPECT_EQ(orders[0].target, c.harvest);
        EXPECT_EQ(orders[1].kind, DailyOrder::Kind::Fill);
        EXPECT_EQ(orders[1].target, DailyOrders::kFills);
        EXPECT_EQ(orders[2].kind, DailyOrder::Kind::Earn);
        EXPECT_EQ(orders[2].target, c.earn);
        for (const DailyOrder& o : orders) {
            EXPECT_EQ(o.reward, c.reward);
            EXPECT_EQ(o.progress, 0);
            EXPECT_FALSE(o.done);
        }
    }
}

TEST(DailyOrdersTest, TheLinesSayWhatToDoAndWhen) {
    EXPECT_EQ(DailyOrders::Describe({DailyOrder::Kind::Harvest, "Stick", 20, 0, 1, false}),
              "Harvest 20 Stick");
    EXPECT_EQ(DailyOrders::Describe({DailyOrder::Kind::Fill, "", 3, 0, 1, false}), "Fill 3 plots");
    EXPECT_EQ(DailyOrders::Describe({DailyOrder::Kind::Earn, "", 4500, 0, 1, false}), "Earn $4.5k");
    EXPECT_EQ(DailyOrdersPanel::NextOrdersText(59), "New orders in 1 min");
    EXPECT_EQ(DailyOrdersPanel::NextOrdersText(5 * 3600 + 12 * 60), "New orders in 5 h 12 min");
    EXPECT_EQ(DailyOrdersPanel::StreakLine(1), "Come back tomorrow for bigger rewards");
    EXPECT_EQ(DailyOrdersPanel::StreakLine(2), "Day 2 in a row: rewards x1.05");
    EXPECT_EQ(DailyOrdersPanel::StreakLine(3), "Day 3 in a row: rewards x1.1");
    EXPECT_EQ(DailyOrdersPanel::StreakLine(7), "Day 7 in a row: rewards x1.3");
}

}  // namespace
}  // namespace gf
