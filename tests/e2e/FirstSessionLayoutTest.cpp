// A first session at every size, step by step: the field, the catalogue, the HUD, the upgrade
// menu and the win screen each held to the screen's rules, and what each step must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/LayoutDump.h"
#include "support/ScreenChecks.h"

namespace {

using namespace e2e;

TEST_P(LayoutAtSize, EverythingFitsAtEachStepOfAFirstSession) {
    const Size size = GetParam();
    TempFolder folder;
    struct Step {
        const char* name;
        const char* script;
        std::vector<std::string> options;
        // What the screen must show at this step: a widget pushed wholly off the screen is
        // left out of the dump, so the rules above alone would never see it.
        std::vector<std::string> shown = {};
    };
    const std::vector<std::string> playing = {
        "MoneyCounter", "Money", "FarmName",    "SoundToggle",    "HapticToggle",    "Patty",
        "Sausage",      "Stick", "HarvestTool", "UpgradesButton", "Unlock East Plot"};
    // A first session: the farm as it opens, a cut planted, cooking, ready, harvested (the
    // money that comes in announces new cuts), the tongs, a plot bought, the upgrade menu.
    const Step steps[] = {
        {"fresh", "wait 0.5\n", {}, {"TapToPlay", "MoneyCounter", "Patty", "UpgradesButton"}},
        {"planted", "select Patty\ndrag-cells 0,0 0,1\nwait 1\n", {}},
        {"cooking", "select Patty\ndrag-cells 0,0 0,1\nwait 3\n", {}},
        {"ready", "select Patty\ndrag-cells 0,0\nwait 7\n", {}},
        {"harvest", "select Patty\ndrag-cells 0,0\nwait 7\npress-cell 0,0\nwait 2.5\n", {}},
        {"tongs", "select Patty\ndrag-cells 0,0\nharvest-tool\nwait 1\n", {}},
        {"plot", "buy-plot\nwait 2\n", {"--dev", "add-money"}},
        {"menu",
         "select Patty\ndrag-cells 0,0\ntap-ui UpgradesButton\nwait 1\n",
         {},
         {"UpgradeMenu", "CloseUpgrades", "BuyCookingSpeedUpgrade", "BuyEarningsUpgrade",
          "BuyFullPlotBonusUpgrade", "Effect", "MoneyCounter"}},
        {"bonus",
         "select Patty\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\nwait 1\n",
         {"--dev", "add-money"}},
        {"win",
         "buy-plot\nwait 1.5\nbuy-plot\nwait 1.5\nbuy-plot\nwait 3\n",
         {"--dev", "add-money", "--dev", "add-money", "--dev", "add-money"},
         {"WinScreen", "FinishTime", "ContinueButton"}},
    };
    for (const Step& step : steps) {
        Dump d = Play(folder, step.name, size, step.script, false, step.options);
        ASSERT_EQ(d.run.exitCode, 0) << step.name << ": " << d.run.err;
        ASSERT_GT(d.elements.size(), 10u) << step.name;
        for (const std::string& fault : Faults(d, size))
            ADD_FAILURE() << size.Text() << " " << step.name << ": " << fault;
        std::vector<std::string> wanted = step.shown;
        const std::string name = step.name;
        if (name != "menu" && name != "win")
            wanted.insert(wanted.end(), playing.begin(), playing.end());
        // The plot bought, the next one is on sale; the developers' money reaches every cut and
        // the catalogue went to the newest (the slow cut, last in the list).
        if (name == "plot") {
            std::replace(wanted.begin(), wanted.end(), std::string("Unlock East Plot"),
                         std::string("Unlock South Plot"));
            std::replace(wanted.begin(), wanted.end(), std::string("Patty"),
                         std::string("Brisket"));
        }
        for (const std::string& name : wanted)
            EXPECT_NE(Find(d, name), nullptr)
                << size.Text() << " " << step.name << ": " << name << " is not on the screen";
        if (std::string(step.name) == "win") WinScreenReads(d, size);
        if (name == "planted" || name == "cooking") MarksTheCardInHand(d, size, name, "Patty");
        if (name == "fresh" || name == "tongs") MarksTheCardInHand(d, size, name, "");
        if (name != "menu" && name != "win") HintsAtHiddenCards(d, size, name, "Patty", "Brisket");
        // The upgrades button carries its dot exactly while money reaches a tier: never on a
        // fresh farm's $15, always with the developer's money.
        const bool rich = !step.options.empty();
        if (std::string(step.name) == "fresh" || std::string(step.name) == "plot") {
            EXPECT_EQ(Find(d, "UpgradesBadge") != nullptr, rich) << size.Text() << " " << step.name;
        }
        // A plot on offer shows its lock, its price and how near the money is to it.
        if (std::string(step.name) == "fresh") {
            EXPECT_NE(Find(d, "Lock"), nullptr) << size.Text();
            EXPECT_NE(Find(d, "TagFill"), nullptr) << size.Text();
        }
    }
    // The harvest's money announced a cut, and the full plot its bonus: both are on the
    // screen (and were held to the rules above).
    auto shows = [&](const char* step, const char* text) {
        const Step& s = *std::find_if(std::begin(steps), std::end(steps),
                                      [&](const Step& t) { return std::string(t.name) == step; });
        Dump d = Play(folder, std::string(step) + "-again", size, s.script, false, s.options);
        for (const auto& e : d.elements)
            if (e.value("text", "") == text) return true;
        return false;
    };
    EXPECT_TRUE(shows("harvest", "NEW!")) << size.Text();
    EXPECT_TRUE(shows("bonus", "GOT IT")) << size.Text();
    EXPECT_TRUE(shows("plot", "New plot open!")) << size.Text();
}

}  // namespace
