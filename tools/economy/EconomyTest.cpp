// The shipped content, played by the economy tool for each kind of player, holds the curve the
// game is designed to: a reward within seconds, a first plot within minutes, a first farm of a
// quarter to half an hour, something new every few minutes, hours of active play (or weeks of
// short sessions) to the endless farm's last plot, and no cut that is never worth planting.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Economy.h"
#include "content/ContentReader.h"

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

TEST_F(EconomyTest, EveryActivePlayerMeetsTheFirstMinutes) {
    for (Strategy s : kActive) {
        SCOPED_TRACE(StrategyName(s));
        const Summary& r = summaries_->at(s);
        EXPECT_GE(r.firstRewardSeconds, 0);
        EXPECT_LE(r.firstRewardSeconds, 15);
        EXPECT_GE(r.firstPlotMinutes, 1);
        EXPECT_LE(r.firstPlotMinutes, 3);
        EXPECT_GE(r.firstFarmMinutes, 12);
        EXPECT_LE(r.firstFarmMinutes, 30);
    }
}

// Up to the endless farm's last plot, where the franchise starts over.
TEST_F(EconomyTest, EveryActivePlayerGetsSomethingNewEveryFiveMinutes) {
    for (Strategy s : kActive) {
        const Summary& r = summaries_->at(s);
        EXPECT_LE(r.longestWaitMinutes, 5)
            << StrategyName(s) << " waits from minute " << r.longestWaitFrom;
    }
}

TEST_F(EconomyTest, EveryFarmAfterAWinSellsItsFirstPlotWithinFiveMinutes) {
    for (Strategy s : kActive) {
        const Summary& r = summaries_->at(s);
        EXPECT_GE(r.slowestFirstPlotAfterWinMinutes, 0) << StrategyName(s);
        EXPECT_LE(r.slowestFirstPlotAfterWinMinutes, 5) << StrategyName(s);
    }
}

TEST_F(EconomyTest, TheEndlessFarmsLastPlotTakesThreeToSixHoursOfActivePlay) {
    for (Strategy s : kActive) {
        const Summary& r = summaries_->at(s);
        EXPECT_GE(r.lastPlotHours, 3) << StrategyName(s);
        EXPECT_LE(r.lastPlotHours, 6) << StrategyName(s);
    }
}

// Three five-minute sessions a day: the first farm on the first day, something ripe and
// something to buy every time the game opens, and weeks to the endless farm's last plot.
TEST_F(EconomyTest, TheAwayPlayersDaysEachHaveSomethingToCollectAndBuy) {
    const Summary& r = summaries_->at(Strategy::Away);
    EXPECT_EQ(r.firstFarmDay, 1);
    EXPECT_EQ(r.sessionsWithNothingRipe, 0);
    EXPECT_EQ(r.sessionsWithNothingBought, 0);
    EXPECT_GE(r.lastPlotDay, 14);
    EXPECT_LE(r.lastPlotDay, 28);
}

// Three stars for the player who buys what pays back soonest, on every farm, and no other
// way of playing earns more.
TEST_F(EconomyTest, TheStarsRewardBuyingWhatPaysBackSoonest) {
    const Summary& payback = summaries_->at(Strategy::PaybackFirst);
    ASSERT_EQ(payback.stars.size(), content_->levelOrder.size() - 1);
    for (std::size_t f = 0; f < payback.stars.size(); ++f) {
        EXPECT_EQ(payback.stars[f], 3) << payback.farmMinutes[f].first;
        for (Strategy s : {Strategy::PlotsFirst, Strategy::UpgradesFirst}) {
            const Summary& other = summaries_->at(s);
            ASSERT_EQ(other.stars.size(), payback.stars.size()) << StrategyName(s);
            EXPECT_LE(other.stars[f], payback.stars[f])
                << StrategyName(s) << " on " << other.farmMinutes[f].first;
        }
    }
}

// Every cut is the best thing to plant somewhere: the main cut of some plot, or the best that
// fits what some plot has left, for an active player.
TEST_F(EconomyTest, EveryCutIsSomeonesFirstChoice) {
    for (const CropContent& crop : content_->crops) {
        int chosen = 0;
        for (Strategy s : kActive)
            for (const auto& [name, count] : results_->at(s).firstChoices)
                if (name == crop.name) chosen += count;
        EXPECT_GT(chosen, 0) << crop.name << " is never the best cut to plant";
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

}  // namespace
}  // namespace gf::economy
