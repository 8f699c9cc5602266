// The shipped content, played by the economy tool, holds the curve the game is designed to:
// a first plot within a few minutes, a first farm of twenty minutes or more, hours to buy
// everything, something new every few minutes, and no cut that is never worth planting.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Economy.h"
#include "content/ContentReader.h"

namespace gf::economy {
namespace {

class EconomyTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        content_ =
            new GameContent(ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json"));
        for (Strategy s : {Strategy::Efficient, Strategy::Newest, Strategy::Slow}) {
            Options options;
            options.strategy = s;
            (*results_)[s] = Simulate(*content_, options);
        }
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    static double MinuteOf(const Result& r, MilestoneKind kind, int nth = 0) {
        for (const Milestone& m : r.milestones)
            if (m.kind == kind && nth-- == 0) return m.seconds / 60;
        return -1;
    }

    static inline GameContent* content_ = nullptr;
    static inline std::map<Strategy, Result>* results_ = new std::map<Strategy, Result>();
};

TEST_F(EconomyTest, TheEfficientPlayerMeetsTheCurve) {
    const Result& r = (*results_)[Strategy::Efficient];
    const double firstPlot = MinuteOf(r, MilestoneKind::Plot);
    EXPECT_GE(firstPlot, 1.0);
    EXPECT_LE(firstPlot, 3.0);
    EXPECT_GE(MinuteOf(r, MilestoneKind::FarmFinished), 20.0);
    ASSERT_GE(r.gameDoneSeconds, 0) << "the game never runs out of things to buy in six hours";
    EXPECT_GE(r.gameDoneSeconds / 60, 120.0);
    double last = 0;
    for (const Milestone& m : r.milestones) {
        EXPECT_LE(m.seconds - last, 5 * 60.0) << "nothing new between minute " << last / 60
                                              << " and " << m.what << " at " << m.seconds / 60;
        last = m.seconds;
    }
}

// Later cuts are larger or longer and pay better per cell and second, with the full-plot
// bonus and without: each one is the best choice from the moment it can be had.
TEST_F(EconomyTest, EveryCutPaysBetterThanTheOnesBeforeIt) {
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

TEST_F(EconomyTest, EveryCutIsSomeonesFirstChoice) {
    const Result& r = (*results_)[Strategy::Efficient];
    std::map<std::string, int> chosen(r.firstChoices.begin(), r.firstChoices.end());
    for (const CropContent& crop : content_->crops) {
        if (crop.slow) continue;
        EXPECT_GT(chosen[crop.name], 0) << crop.name << " is never the best cut to plant";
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

// The player who always plants the newest cut and the one who looks in every minute and a half
// still finish every farm: no choice leaves the game stuck. Looking in seldom costs time.
TEST_F(EconomyTest, OtherPlayersFinishTheFarmsToo) {
    const Result& efficient = (*results_)[Strategy::Efficient];
    const int farms =
        static_cast<int>(std::count_if(content_->levels.begin(), content_->levels.end(),
                                       [](const LevelContent& l) { return !l.endless; }));
    for (Strategy s : {Strategy::Newest, Strategy::Slow}) {
        const Result& r = (*results_)[s];
        SCOPED_TRACE(StrategyName(s));
        EXPECT_GE(MinuteOf(r, MilestoneKind::FarmFinished, farms - 1), 0);
    }
    EXPECT_GT(MinuteOf((*results_)[Strategy::Slow], MilestoneKind::FarmFinished),
              MinuteOf(efficient, MilestoneKind::FarmFinished));
}

}  // namespace
}  // namespace gf::economy

namespace gf::economy {
namespace {

// Every kind of player who plays at the grill gets a first reward within seconds, a first plot
// within a few minutes and a first farm within half an hour, whatever they buy first.
TEST(EconomyPlayersTest, EveryActivePlayerMeetsTheOpening) {
    const GameContent content = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    for (Strategy strategy :
         {Strategy::Efficient, Strategy::UpgradesFirst, Strategy::PaybackFirst}) {
        SCOPED_TRACE(StrategyName(strategy));
        Options options;
        options.strategy = strategy;
        const Summary s = Summarize(Simulate(content, options));
        EXPECT_GE(s.firstReward, 0);
        EXPECT_LE(s.firstReward * 60, 15);
        EXPECT_GE(s.firstPlot, 1);
        EXPECT_LE(s.firstPlot, 3);
        EXPECT_GE(s.firstFarm, 12);
        EXPECT_LE(s.firstFarm, 30);
        EXPECT_GE(s.franchise, 0) << "the endless farm is bought up in six hours";
    }
    // Plots first or upgrades first, something new comes at least every five minutes.
    for (Strategy strategy : {Strategy::Efficient, Strategy::UpgradesFirst}) {
        Options options;
        options.strategy = strategy;
        const Summary s = Summarize(Simulate(content, options));
        EXPECT_LE(s.longestGap, 5.0)
            << StrategyName(strategy) << " waits from minute " << s.longestGapFrom;
    }
}

// The away player plays three five-minute sessions a day and leaves the farm's slow cut on the
// grill: every session has something to collect and something to buy, and the farms get done.
TEST(EconomyPlayersTest, TheAwayPlayerHasSomethingToDoEverySession) {
    const GameContent content = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    Options options;
    options.strategy = Strategy::Away;
    const Result r = Simulate(content, options);
    const Summary s = Summarize(r);
    ASSERT_GT(r.sessions.size(), 3u);
    EXPECT_EQ(s.sessionsWithoutHarvest, 0);
    EXPECT_EQ(s.sessionsWithoutPurchase, 0);
    EXPECT_GE(s.firstFarm, 0);
    EXPECT_LT(s.firstFarm / 1440, 1) << "the first farm on the first day";
    EXPECT_GE(s.franchise, 0) << "the away player reaches a new franchise";
    // Slow cuts were left on the grill before leaving.
    bool slowPlanted = false;
    for (const Action& a : r.actions)
        for (const CropContent& crop : content.crops)
            slowPlanted =
                slowPlanted || (crop.slow && a.type == Action::Type::Select && a.name == crop.name);
    EXPECT_TRUE(slowPlanted);
}

}  // namespace
}  // namespace gf::economy
