// The day's orders played through the real binary: made at the first start of a day, counted
// as the player plays, paid the moment one is done, kept in the extras file, renewed at local
// midnight with the streak of days played in a row.
#include <gtest/gtest.h>

#include "support/GameFolder.h"

namespace {

using e2e::GameFolder;
using e2e::RunResult;
using nlohmann::json;

json OrderOf(const json& extras, const char* kind) {
    for (const auto& order : extras["orders"])
        if (order["kind"] == kind) return order;
    return nullptr;
}

// Backyard bought up with the developers' money, and on to Smokehouse, where orders begin.
void ToSmokehouse(GameFolder& game, const std::string& now) {
    RunResult r =
        game.Play("buy-plot\nbuy-plot\nbuy-plot\nwait 6\ntap-ui ContinueButton\nwait 3\nquit\n",
                  {"--now", now, "--dev", "add-money"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(game.Save()["level"], 1);
}

// Nine patties fill the home plot; ripe, the tongs take them all back (with the full plot's
// bonus: 14 each).
constexpr const char* kFillTheHomePlot =
    "select Patty\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\nwait 6.5\n"
    "harvest-tool\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\nwait 2.5\n";

TEST(DailyOrdersTest, TheFirstFarmHasNoOrders) {
    GameFolder game;
    RunResult r = game.Play("wait 2\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(game.Extras()["orders"].empty());
}

TEST(DailyOrdersTest, FillingThreePlotsPaysItsOrderAtOnce) {
    GameFolder game;
    ToSmokehouse(game, "2027-01-02T09:00:00+01:00");
    const int before = game.Save()["money"];
    const std::string script =
        std::string(kFillTheHomePlot) + kFillTheHomePlot + kFillTheHomePlot + "quit\n";
    RunResult r = game.Play(script, {"--now", "2027-01-02T10:00:00+01:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json extras = game.Extras();
    EXPECT_EQ(extras["streak"], 1);
    ASSERT_EQ(extras["orders"].size(), 3u) << extras;
    const json fill = OrderOf(extras, "fill");
    EXPECT_EQ(fill["progress"], 3);
    EXPECT_EQ(fill["done"], true);
    const int reward = fill["reward"];
    EXPECT_GT(reward, 1000);
    const json harvest = OrderOf(extras, "harvest");
    EXPECT_EQ(harvest["crop"], "Patty");
    EXPECT_EQ(harvest["progress"], 27);
    EXPECT_EQ(harvest["done"], false);
    EXPECT_EQ(OrderOf(extras, "earn")["progress"], 27 * 14);
    // Three rounds of nine patties at 5 that pay 14 each, and the order's reward.
    EXPECT_EQ(game.Save()["money"], before + 3 * 9 * (14 - 5) + reward);
}

TEST(DailyOrdersTest, MidnightBringsNewOrdersAndTheStreakGrowsDayByDay) {
    GameFolder game;
    ToSmokehouse(game, "2027-01-02T20:00:00+01:00");
    // Two minutes before midnight in a zone an hour east of UTC.
    RunResult r =
        game.Play("advance-clock 180\nwait 1.5\nquit\n", {"--now", "2027-01-02T23:58:00+01:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json extras = game.Extras();
    const int64_t firstDay = 20820;  // 2027-01-02
    EXPECT_EQ(extras["ordersDay"], firstDay + 1) << "the session ran over midnight";
    EXPECT_EQ(extras["streak"], 2);

    // The next day counts on; a day missed starts again at one.
    r = game.Play("quit\n", {"--now", "2027-01-04T12:00:00+01:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(game.Extras()["streak"], 3);
    r = game.Play("quit\n", {"--now", "2027-01-06T12:00:00+01:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    extras = game.Extras();
    EXPECT_EQ(extras["streak"], 1);
    EXPECT_EQ(extras["ordersDay"], firstDay + 4);
}

TEST(DailyOrdersTest, TheSameDayKeepsItsOrdersAndTheirProgress) {
    GameFolder game;
    ToSmokehouse(game, "2027-01-02T08:00:00Z");
    const std::vector<std::string> morning = {"--now", "2027-01-02T09:00:00Z"};
    RunResult r = game.Play(
        "select Patty\ndrag-cells 0,0 0,2\nwait 6.5\nharvest-tool\n"
        "drag-cells 0,0 0,2\nwait 2.5\nquit\n",
        morning);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json before = game.Extras();
    r = game.Play("quit\n", {"--now", "2027-01-02T18:00:00Z"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json after = game.Extras();
    EXPECT_EQ(after["orders"], before["orders"]);
    EXPECT_EQ(OrderOf(after, "harvest")["progress"], 3);
    EXPECT_EQ(after["streak"], 1);
}

}  // namespace
