// The panels of a player's day at every size: the welcome-back card, the parting tip, the
// orders and the franchise's offer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/LayoutDump.h"

namespace {

using namespace e2e;

// The panels of a player's day keep the same rules: the welcome-back card after time away, the
// parting tip of the first session, the orders (their button and card, from the second farm on),
// the yard's page of the upgrade menu and the franchise's offer (its button and card, once
// nothing is left to buy). Each step plays on in the data folder its set-up left.
TEST_P(LayoutAtSize, ThePanelsOfAPlayersDayKeepTheRules) {
    const Size size = GetParam();
    TempFolder folder;
    const std::vector<std::string> money = {"--dev", "add-money"};
    const std::string toSmokehouse =
        "buy-plot\nbuy-plot\nbuy-plot\nwait 6\ntap-ui ContinueButton\nwait 3\nquit\n";
    struct Step {
        const char* name;   // the data folder is the set-up's
        const char* setUp;  // a run before, in the same folder; "" for none
        std::vector<std::string> setUpOptions;
        const char* script;
        std::vector<std::string> options;
        const char* shows;  // a button the step must show
    };
    const Step steps[] = {
        {"away",
         "select Patty\ndrag-cells 0,0 0,2\nwait 1\nquit\n",
         {"--now", "2027-01-02T08:00:00Z"},
         "wait 0.5\n",
         {"--now", "2027-01-02T10:00:00Z"},
         "CloseWelcomeBack"},
        {"tip", "", {}, "wait 241\n", {}, "CloseSlowCutTip"},
        {"orders", toSmokehouse.c_str(), money, "wait 1\n", {}, "OrdersButton"},
        {"orders-card",
         toSmokehouse.c_str(),
         money,
         "tap-ui OrdersButton\nwait 1\n",
         {},
         "CloseOrders"},
        {"yard",
         "",
         {},
         "tap-ui UpgradesButton\nwait 1\ntap-ui YardTab\nwait 0.5\n",
         money,
         "BuyTrophy"},
    };
    for (const Step& step : steps) {
        if (*step.setUp) {
            Dump before = Play(folder, step.name, size, step.setUp, false, step.setUpOptions);
            ASSERT_EQ(before.run.exitCode, 0) << step.name << ": " << before.run.err;
        }
        Dump d = Play(folder, step.name, size, step.script, false, step.options);
        ASSERT_EQ(d.run.exitCode, 0) << step.name << ": " << d.run.err;
        EXPECT_NE(Find(d, step.shows), nullptr) << size.Text() << " " << step.name;
        for (const std::string& fault : Faults(d, size))
            ADD_FAILURE() << size.Text() << " " << step.name << ": " << fault;
    }

    // The franchise: a record on the endless farm with every tier owned (an index past a
    // table's end counts as its last), bought up with the developers' money.
    Dump fresh = Play(folder, "franchise", size, "quit\n");
    ASSERT_EQ(fresh.run.exitCode, 0) << fresh.run.err;
    const std::string save = folder.File("franchise-data") + "/Quendale.tarvo";
    auto dumped = RunProgram({GRILLFIELD_SAVE_TOOL, "dump", save});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    nlohmann::json record = nlohmann::json::parse(dumped.out);
    record["level"] = 3;
    for (const char* upgrade : {"CookingSpeedUpgrade", "EarningsUpgrade", "FullPlotBonusUpgrade"})
        record["UpgradeData"][upgrade] = 99;
    folder.Write("record.json", record.dump());
    ASSERT_EQ(
        RunProgram({GRILLFIELD_SAVE_TOOL, "write", folder.File("record.json"), save}).exitCode, 0);
    // Every plot of the endless farm, each once its tag is on offer.
    std::string buyUp;
    for (int plot = 1; plot < 12; ++plot) buyUp += "buy-plot\nwait 1.5\n";
    for (const auto& [script, shows] :
         {std::pair{buyUp, "FranchiseButton"},
          std::pair{std::string("tap-ui FranchiseButton\nwait 1\n"), "OpenFranchise"}}) {
        Dump d = Play(folder, "franchise", size, script, false, money);
        ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
        EXPECT_NE(Find(d, shows), nullptr) << size.Text() << " " << shows;
        for (const std::string& fault : Faults(d, size))
            ADD_FAILURE() << size.Text() << " franchise " << shows << ": " << fault;
    }
}

}  // namespace
