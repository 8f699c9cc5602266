// The headless screenshot: the last frame drawn offscreen with the window build's own
// renderer. The checks are pixel statistics in regions of the shipped farm's 540×960 frame
// (where the main camera frames the field and where the money counter is laid out), compared
// with a run that only waited, never with a stored picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Picture.h"
#include "support/Run.h"

namespace {

using e2e::Picture;
using e2e::Pixel;
using e2e::Region;
using e2e::RunProgram;
using e2e::TempFolder;

const std::string kGame = GRILLFIELD_BINARY;

// Where things are in the shipped content's frame (picture pixels, top-left origin).
constexpr Region kYard{0, 98, 540, 60};           // above the field: the yard behind the grill
constexpr Region kField{60, 200, 420, 440};       // the grid of the four plots
constexpr Region kFirstCell{30, 583, 64, 60};     // cell 0,0: the near left corner
constexpr Region kCounterCoin{30, 28, 48, 48};    // the coin on the money counter
constexpr Region kCounterText{100, 28, 130, 48};  // the counter's amount

bool Greenish(Pixel p) {
    return p.g > p.r + 25 && p.g > p.b + 25;
}
// Raw or cooked meat: red over blue, warmer than the grey cells and the black grill, and with
// more blue in it than the embers glowing orange between the bars.
bool Meaty(Pixel p) {
    return p.r > p.b + 45 && p.r > p.g + 20 && p.b * 2 > p.g;
}
bool Gold(Pixel p) {
    return p.r > 200 && p.g > 160 && p.b < 120;
}

struct Shot {
    Picture picture;
    e2e::RunResult run;
};

Shot Take(const TempFolder& folder, const std::string& name, const std::string& script) {
    folder.Write(name + ".txt", script);
    Shot shot;
    shot.run =
        RunProgram({kGame, "--headless", "--data-dir", folder.File(name + "-data"), "--script",
                    folder.File(name + ".txt"), "--screenshot", folder.File(name + ".png")});
    shot.picture = Picture::Load(folder.File(name + ".png"));
    return shot;
}

class ScreenshotTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder();
        grown_ = new Shot(Take(*folder_, "grown", "select Patty\npress-cell 0,0\nwait 8\n"));
        idle_ = new Shot(Take(*folder_, "idle", "wait 8\n"));
    }
    static void TearDownTestSuite() {
        delete grown_;
        delete idle_;
        delete folder_;
    }
    static TempFolder* folder_;
    static Shot* grown_;
    static Shot* idle_;
};
TempFolder* ScreenshotTest::folder_ = nullptr;
Shot* ScreenshotTest::grown_ = nullptr;
Shot* ScreenshotTest::idle_ = nullptr;

TEST_F(ScreenshotTest, WritesTheFrameAtTheScreenSize) {
    for (const Shot* shot : {grown_, idle_}) {
        EXPECT_EQ(shot->run.exitCode, 0) << (shot == grown_ ? "grown " : "idle ") << shot->run.err;
        EXPECT_EQ(shot->picture.width(), 540);
        EXPECT_EQ(shot->picture.height(), 960);
    }
}

TEST_F(ScreenshotTest, TheFieldCoversItsRegionAndTheYardLiesBehindIt) {
    const Picture& p = grown_->picture;
    ASSERT_GT(p.width(), 0);
    // The first farm's lawn behind the grill, and none of it over the cells.
    EXPECT_GT(p.Share(kYard, Greenish), 0.5);
    EXPECT_LT(p.Share(kField, Greenish), 0.01);
    // The lit cells are not one flat colour: frames, surfaces and grill bars all show.
    EXPECT_GT(p.Share(kField, [](Pixel q) { return q.r + q.g + q.b < 200; }), 0.05);
    EXPECT_GT(p.Share(kField, [](Pixel q) { return q.r + q.g + q.b > 350; }), 0.2);
}

TEST_F(ScreenshotTest, ThePlantedCropShowsOnItsCellAndOnlyThere) {
    const Picture& grown = grown_->picture;
    const Picture& idle = idle_->picture;
    ASSERT_GT(grown.width(), 0);
    ASSERT_GT(idle.width(), 0);
    EXPECT_GT(grown.Share(kFirstCell, Meaty), 0.3);
    EXPECT_LT(idle.Share(kFirstCell, Meaty), 0.02);
    // The rest of the far field is the same picture in both runs.
    EXPECT_LT(grown.ShareDifferent(idle, Region{250, 200, 200, 150}, 12), 0.02);
}

TEST_F(ScreenshotTest, TheMoneyCounterShowsItsCoinAndTheAmountSpent) {
    const Picture& grown = grown_->picture;
    const Picture& idle = idle_->picture;
    ASSERT_GT(grown.width(), 0);
    ASSERT_GT(idle.width(), 0);
    EXPECT_GT(grown.Share(kCounterCoin, Gold), 0.4);
    // "$10" after buying a patty against "$15": the text is drawn from the game's state.
    EXPECT_GT(grown.ShareDifferent(idle, kCounterText, 40), 0.01);
    EXPECT_LT(grown.ShareDifferent(idle, kCounterCoin, 12), 0.005);
    EXPECT_GT(grown.Share(kCounterText, [](Pixel q) { return q.r > 200 && q.g > 200; }), 0.05);
}

}  // namespace
