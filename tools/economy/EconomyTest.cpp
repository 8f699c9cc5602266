// The shipped content, played by the economy tool for each kind of player, holds the curve the
// game is designed to (the targets' table): a reward within seconds, a first plot within
// minutes, a first farm of a quarter to half an hour, something new every few minutes, hours of
// active play or weeks of short sessions to a new franchise, stars for growing the field first,
// and no cut that is never worth planting.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "Economy.h"
#include "content/ContentReader.h"
#include "upgrades/Yard.h"

namespace gf::economy {
namespace {

constexpr Strategy kActive[] = {Strategy::PlotsFirst, Strategy::UpgradesFirst,
                                Strategy::PaybackFirst};

class EconomyTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        content_ =
            new GameContent(ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json"));
        for (Strategy s : {Strategy::PlotsFirst, Strategy::UpgradesFirst, Strategy::PaybackFirst,
                           Strategy::Looker, Strategy::Away}) {
            Options options;
            options.strategy = s;
            results_->emplace(s, Simulate(*content_, options));
            summaries_->emplace(s, Summarize(results_->at(s), *content_, options));
        }
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    static inline GameContent* content_ = nullptr;
    static inline std::map<Strategy, Result>* results_ = new std::map<Strategy, Result>();
    static inline std::map<Strategy, Summary>* summaries_ = new std::map<Strategy, Summary>();
};

// Every target, for every player it is held to: the table grillfield-economy prints.
TEST_F(EconomyTest, EveryPlayerMeetsEveryTargetOfTheirs) {
    for (const Target& target : Targets()) {
        ASSERT_FALSE(target.players.empty()) << target.figure;
        for (Strategy s : target.players) {
            SCOPED_TRACE(target.figure + " for " + StrategyName(s));
            const double value = target.value(summaries_->at(s));
            EXPECT_GE(value, target.low);
            EXPECT_LE(value, target.high);
        }
    }
}

// The away player leaves the farm's slow cut cooking and does the day's orders.
TEST_F(EconomyTest, TheAwayPlayerLeavesSlowCutsCookingAndDoesTheOrders) {
    EXPECT_GT(summaries_->at(Strategy::Away).ordersDone, 0);
    int slow = 0;
    for (const Session& session : results_->at(Strategy::Away).sessions)
        slow += session.slowPlanted;
    EXPECT_GT(slow, 0);
}

// A slow cut that would still be cooking when the player is back would hold its cells through
// the next session: six-hour cuts never go on in the morning, five hours before the next
// session, but in the afternoon (seven hours) or at night (eight hours counted).
TEST_F(EconomyTest, TheAwayPlayerLeavesASlowCutOnlyWhereItIsRipeByTheNextSession) {
    GameContent content = *content_;
    for (CropContent& crop : content.crops)
        if (crop.slow) crop.growingTime = 6 * 3600;
    Options options;
    options.strategy = Strategy::Away;
    options.days = 4;
    const Result r = Simulate(content, options);
    ASSERT_GE(r.sessions.size(), 9u);
    int later = 0;
    for (std::size_t i = 0; i < r.sessions.size(); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        if (i % 3 == 0)
            EXPECT_EQ(r.sessions[i].slowPlanted, 0);
        else
            later += r.sessions[i].slowPlanted;
    }
    EXPECT_GT(later, 0);
}

// A new franchise waits for nothing left to buy: the endless farm bought up and every tier.
TEST_F(EconomyTest, ANewFranchiseComesOnceEveryPlotAndTierIsBought) {
    for (Strategy s : kActive) {
        SCOPED_TRACE(StrategyName(s));
        const Result& r = results_->at(s);
        ASSERT_GE(r.franchiseSeconds, 0);
        EXPECT_EQ(r.franchiseSeconds, r.gameDoneSeconds);
        double endlessBoughtUp = -1;
        int tiers = 0;
        for (const Milestone& m : r.milestones) {
            if (m.kind == MilestoneKind::FarmFinished &&
                m.what.find("bought up") != std::string::npos)
                endlessBoughtUp = m.seconds;
            tiers += m.kind == MilestoneKind::Upgrade && m.seconds <= r.franchiseSeconds;
        }
        ASSERT_GE(endlessBoughtUp, 0);
        EXPECT_LE(endlessBoughtUp, r.franchiseSeconds);
        int all = 0;
        for (const UpgradeContent& u : content_->upgrades)
            all += static_cast<int>(u.tiers.size()) - 1;
        EXPECT_EQ(tiers, all);
    }
}

// Each farm sells one cut for time away: a harvest of it pays far more than one of any short
// cut there, but a second of it less than the farm's best short cut, so a player who stays
// plants the short ones and one who leaves the slow one.
TEST_F(EconomyTest, EachFarmsSlowCutPaysMoreAHarvestAndLessASecond) {
    for (const LevelContent& level : content_->levels) {
        SCOPED_TRACE(level.levelName);
        std::vector<const CropContent*> slow, fast;
        for (const std::string& name : level.crops) {
            const CropContent* crop = content_->FindCrop(name);
            ASSERT_NE(crop, nullptr);
            (crop->slow ? slow : fast).push_back(crop);
        }
        ASSERT_EQ(slow.size(), 1u) << "a farm sells one slow cut";
        ASSERT_FALSE(fast.empty());
        double bestRate = 0;
        int mostAHarvest = 0;
        for (const CropContent* crop : fast) {
            bestRate = std::max(bestRate, ProfitRate(*crop, false, *content_));
            mostAHarvest = std::max(mostAHarvest, crop->earning);
        }
        EXPECT_GE(slow[0]->earning, 4 * mostAHarvest);
        for (bool fullPlot : {false, true})
            EXPECT_LT(ProfitRate(*slow[0], fullPlot, *content_), bestRate);
        EXPECT_GE(slow[0]->growingTime, 20 * 60);
        EXPECT_LE(slow[0]->growingTime, 8 * 3600);
    }
}

// Later cuts are larger or longer and pay better per cell and second, with the full-plot
// bonus and without: each one is worth having from the moment it can be had.
TEST_F(EconomyTest, EveryShortCutPaysBetterThanTheOnesBeforeIt) {
    std::vector<const CropContent*> crops;
    for (const CropContent& crop : content_->crops)
        if (!crop.slow) crops.push_back(&crop);
    for (std::size_t i = 1; i < crops.size(); ++i) {
        const CropContent& before = *crops[i - 1];
        const CropContent& now = *crops[i];
        EXPECT_TRUE(now.size.Row * now.size.Column > before.size.Row * before.size.Column ||
                    now.growingTime > before.growingTime)
            << now.name << " is neither larger nor longer than " << before.name;
        for (bool fullPlot : {false, true})
            EXPECT_GT(ProfitRate(now, fullPlot, *content_), ProfitRate(before, fullPlot, *content_))
                << now.name << " against " << before.name << (fullPlot ? " on a full plot" : "");
    }
}

// Every short cut is the best thing to plant somewhere: the main cut of some plot, or the best
// that fits what some plot has left, for an active player. (The slow cuts are the away
// player's.)
TEST_F(EconomyTest, EveryShortCutIsSomeonesFirstChoice) {
    for (const CropContent& crop : content_->crops) {
        if (crop.slow) continue;
        int chosen = 0;
        for (Strategy s : kActive)
            for (const auto& [name, count] : results_->at(s).firstChoices)
                if (name == crop.name) chosen += count;
        EXPECT_GT(chosen, 0) << crop.name << " is never the best cut to plant";
    }
}

// The long cuts have plots made for them: a Smokehouse plot is planted around Ribs, a Ranch
// plot (three rows tall) around Steak, rather than around a smaller or a square cut.
TEST_F(EconomyTest, RibsAndSteakAreTheMainCutOfSomePlot) {
    for (const char* cut : {"Ribs", "Steak"}) {
        int chosen = 0;
        for (Strategy s : kActive)
            for (const auto& [name, count] : results_->at(s).mainChoices)
                if (name == cut) chosen += count;
        EXPECT_GT(chosen, 0) << cut << " is never what a plot is planted around";
    }
}

// The simulator's own rule for time away: a crop cooks on while the game is closed, but for
// no more than eight hours of a night.
TEST_F(EconomyTest, CropsCookWhileTheGameIsClosedForAtMostEightHours) {
    GameContent content = *content_;
    for (CropContent& crop : content.crops) crop.growingTime = 10 * 3600;
    Options options;
    options.strategy = Strategy::Away;
    options.days = 3;
    const Result r = Simulate(content, options);
    ASSERT_GE(r.sessions.size(), 6u);
    std::vector<int> ripe;
    for (const Session& s : r.sessions) ripe.push_back(s.ripeAtStart > 0);
    // Ten-hour crops planted at 8:00: not ripe at 13:00 (5 h), ripe at 20:00 (12 h) and
    // replanted; not ripe the next 8:00 (11 h 55 min away, 8 h 5 min counted), ripe at 13:00.
    EXPECT_EQ(std::vector<int>(ripe.begin(), ripe.begin() + 5), (std::vector<int>{0, 0, 1, 0, 1}));
}

// Once everything is bought, money has a use: a player who stays on for a ten-hour session
// buys every decoration of the yard and goes on buying the trophy, dearer each time, so the
// money held stays under the dearest price and far from what a 32-bit amount holds, where
// without the yard it piles up every hour.
TEST_F(EconomyTest, AfterEverythingIsBoughtTheYardKeepsTheMoneyFarFromTheCap) {
    Result runs[2];
    for (bool sink : {false, true}) {
        Options options;
        options.untilSeconds = 10 * 3600;
        options.keepPlaying = true;
        options.decorations = sink;
        options.curveSeconds = 3600;
        runs[sink] = Simulate(*content_, options);
    }
    const Result& without = runs[0];
    const Result& with = runs[1];
    ASSERT_GT(with.gameDoneSeconds, 0);
    ASSERT_LT(with.gameDoneSeconds, 7 * 3600) << "hours left to spend on the yard";
    int oneOffs = 0;
    for (const DecorationContent& d : content_->decorations) oneOffs += d.priceGrowth <= 1;
    ASSERT_GT(oneOffs, 0);
    EXPECT_GE(with.decorationsBought, oneOffs + 2) << "every one-off and the trophy again";
    EXPECT_EQ(without.decorationsBought, 0);

    // Without the yard, every hour after the last tier adds to the pile.
    ASSERT_EQ(without.moneyCurve.size(), 11u) << "from the start to the tenth hour";
    const std::size_t done = static_cast<std::size_t>(with.gameDoneSeconds / 3600) + 1;
    for (std::size_t h = done + 1; h < without.moneyCurve.size(); ++h)
        EXPECT_GT(without.moneyCurve[h].second, without.moneyCurve[h - 1].second) << h << " h";
    EXPECT_GT(without.money, with.money + with.spentOnDecorations / 2);
    // With it, what is held stays under the dearest decoration and far from the cap.
    EXPECT_LE(with.mostMoney, without.mostMoney);
    EXPECT_LT(with.mostMoney, Yard::kDearest);
    EXPECT_LT(with.mostMoney, std::numeric_limits<std::int32_t>::max() / 16);
}

}  // namespace
}  // namespace gf::economy
