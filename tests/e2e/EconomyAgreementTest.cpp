// The economy tool plays by the game's rules: the first minutes of its efficient player, played
// as a script by the real binary, end with the same money in the save.
#include <gtest/gtest.h>

#include "Economy.h"
#include "content/ContentReader.h"
#include "support/GameFolder.h"

namespace {

using e2e::GameFolder;
using e2e::RunResult;

TEST(EconomyAgreementTest, TheToolAndTheGameAgreeOnTheMoneyAfterTheFirstMinutes) {
    const gf::GameContent content =
        gf::ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    gf::economy::Options options;
    // Through the first plot and the first upgrade, with dozens of harvests on the way.
    options.stopActingAt = 4.5 * 60;
    const gf::economy::Result planned = gf::economy::Simulate(content, options);
    int plots = 0, upgrades = 0, harvests = 0;
    for (const auto& m : planned.milestones) {
        plots += m.kind == gf::economy::MilestoneKind::Plot;
        upgrades += m.kind == gf::economy::MilestoneKind::Upgrade;
    }
    for (const auto& a : planned.actions)
        harvests += a.type == gf::economy::Action::Type::PressCell;
    ASSERT_GE(plots, 1);
    ASSERT_GE(upgrades, 1);
    ASSERT_GT(harvests, 50);

    GameFolder game;
    RunResult r = game.Play(gf::economy::PlayScriptFor(planned, options.paymentDelay));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(game.Save()["money"], planned.money);
}

}  // namespace
