// The economy tool plays by the game's rules: the first minutes of its efficient player, played
// as a script by the real binary, end with the same money in the save.
#include <gtest/gtest.h>

#include <algorithm>

#include "Economy.h"
#include "content/ContentReader.h"
#include "support/GameFolder.h"

namespace {

using e2e::GameFolder;
using e2e::RunResult;

// Each active player's first minutes, planned by the tool and played by the real binary as a
// script, end with the same money in the save.
class EconomyAgreementTest : public ::testing::TestWithParam<gf::economy::Strategy> {};

TEST_P(EconomyAgreementTest, TheToolAndTheGameAgreeOnTheMoneyAfterTheFirstMinutes) {
    const gf::GameContent content =
        gf::ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    gf::economy::Options options;
    options.strategy = GetParam();
    // Through the first plot and the first upgrade (half a minute past it), with dozens of
    // harvests on the way.
    double firstUpgrade = 0;
    for (const auto& m : gf::economy::Simulate(content, options).milestones)
        if (m.kind == gf::economy::MilestoneKind::Upgrade) {
            firstUpgrade = m.seconds;
            break;
        }
    options.stopActingAt = std::max(4.5 * 60, firstUpgrade + 30);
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

INSTANTIATE_TEST_SUITE_P(Players, EconomyAgreementTest,
                         ::testing::Values(gf::economy::Strategy::Efficient,
                                           gf::economy::Strategy::UpgradesFirst,
                                           gf::economy::Strategy::PaybackFirst),
                         [](const auto& info) {
                             std::string name = gf::economy::StrategyName(info.param);
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
