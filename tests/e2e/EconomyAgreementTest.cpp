// The economy tool plays by the game's rules and at the game's pace: a stretch of each active
// player, frame for frame as the tool timed it (the plots-first one through a win, its screen
// and the next farm's money), played as a script by the real binary, ends with the same money
// in the save.
#include <gtest/gtest.h>

#include "Economy.h"
#include "content/ContentReader.h"
#include "support/GameFolder.h"

namespace {

using e2e::GameFolder;
using e2e::RunResult;
using gf::economy::Action;
using gf::economy::MilestoneKind;
using gf::economy::Strategy;

struct Stretch {
    Strategy strategy;
    double minutes;              // of play, then only the coins on their way
    int plots, upgrades, farms;  // at least this many bought and finished on the way
};

TEST(EconomyAgreementTest, TheToolAndTheGameAgreeOnTheMoneyAfterAStretchOfEachPlayer) {
    const gf::GameContent content =
        gf::ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    const Stretch stretches[] = {{Strategy::PlotsFirst, 15, 3, 0, 1},
                                 {Strategy::UpgradesFirst, 12, 2, 1, 0},
                                 {Strategy::PaybackFirst, 9, 2, 0, 0}};
    for (const Stretch& stretch : stretches) {
        SCOPED_TRACE(gf::economy::StrategyName(stretch.strategy));
        gf::economy::Options options;
        options.strategy = stretch.strategy;
        options.stopActingAt = stretch.minutes * 60;
        const gf::economy::Result planned = gf::economy::Simulate(content, options);
        // Through plots and upgrades, with a hundred harvests and more on the way.
        int plots = 0, upgrades = 0, farms = 0, harvests = 0;
        for (const auto& m : planned.milestones) {
            plots += m.kind == MilestoneKind::Plot;
            upgrades += m.kind == MilestoneKind::Upgrade;
            farms += m.kind == MilestoneKind::FarmFinished;
        }
        for (const auto& a : planned.actions) harvests += a.type == Action::Type::PressCell;
        ASSERT_GE(plots, stretch.plots);
        ASSERT_GE(upgrades, stretch.upgrades);
        ASSERT_GE(farms, stretch.farms);
        ASSERT_GT(harvests, 100);

        GameFolder game;
        RunResult r = game.Play(gf::economy::PlayScriptFor(planned, options));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(game.Save()["money"], planned.money);
    }
}

// Past everything bought, the money goes on the yard: on a farm made small and cheap enough to
// be bought up in minutes, the tool's player buys every upgrade, then decoration after
// decoration from the upgrade menu's yard tab, and the real binary ends with the same money and
// the same decorations in its extras.
TEST(EconomyAgreementTest, TheToolAndTheGameAgreeOnTheMoneySpentOnTheYard) {
    const auto edit = [](nlohmann::json& content) {
        content["levelOrder"] = nlohmann::json::array({"Backyard"});
        nlohmann::json& backyard = content["levels"][0];
        backyard["endless"] = true;
        backyard.erase("starSeconds");
        content["grid"]["prices"] = {0, 40, 60, 90};
        content["moneyPerLevel"] = {0};
        for (auto& upgrade : content["upgrades"]) {
            const auto first = upgrade["tiers"][0], last = upgrade["tiers"].back();
            upgrade["tiers"] = {first, last};
            upgrade["tiers"][1]["price"] = 120;
        }
        content["decorations"] = nlohmann::json::parse(
            R"([{"name": "lights", "price": 200},
                {"name": "trophy", "price": 150, "priceGrowth": 1.5}])");
    };
    nlohmann::json doc = GameFolder::ShippedContent();
    edit(doc);
    const gf::GameContent content = gf::ContentReader::ReadText(doc.dump(), "small.json");
    gf::economy::Options options;
    options.strategy = Strategy::PlotsFirst;
    options.keepPlaying = true;
    options.stopActingAt = 8 * 60;
    const gf::economy::Result planned = gf::economy::Simulate(content, options);
    ASSERT_GT(planned.gameDoneSeconds, 0) << "everything bought on the way";
    ASSERT_GE(planned.decorationsBought, 3) << "the lights and the trophy twice at least";
    int trophies = 0;
    for (const auto& m : planned.milestones)
        trophies += m.kind == MilestoneKind::Decoration && m.what.rfind("trophy", 0) == 0;

    GameFolder game(edit);
    RunResult r = game.Play(gf::economy::PlayScriptFor(planned, options));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(game.Save()["money"], planned.money);
    const nlohmann::json extras = game.Extras();
    EXPECT_EQ(extras["decorations"]["lights"], 1);
    EXPECT_EQ(extras["decorations"]["trophy"], trophies);
}

}  // namespace
