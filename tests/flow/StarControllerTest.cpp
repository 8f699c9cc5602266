/*
 * Checks when the stars of a row fill, how a fill grows, and what happens to waiting fills after a
 * reset or when their star is destroyed. Build makes a row of stars in a new scene, SetStars
 * starts the delayed fills, and RunFor steps the clock while it notes the scene time at which each
 * fill first shows. Time moves only in steps of kFrame, so a moment can be checked to within one
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "flow/Star.h"
#include "flow/StarController.h"
#include "platform/ui.h"

namespace gf {
namespace {

constexpr float kFrame = 0.05f;

class StarControllerTest : public ::testing::Test {
  protected:
    // A fresh scene each time: the star controller is one per scene.
    void Build(float duration, int starCount = 3) {
        scene.reset();
        scene = std::make_unique<Scene>();
        GameObject* row = scene->CreateGameObject("Stars");
        stars = row->AddComponent<StarController>();
        stars->_animationDuration = duration;
        for (int i = 0; i < starCount; ++i) {
            GameObject* go = scene->CreateGameObject("Star", &row->transform());
            auto* star = go->AddComponent<Star>();
            star->_fill = scene->CreateGameObject("Fill", &go->transform());
            star->_outline = scene->CreateGameObject("Outline", &go->transform());
            star->ResetStar();
            stars->_stars.emplace_back(star);
        }
        scene->Step(kFrame);
    }
    Star& star(int i) { return *stars->_stars[static_cast<std::size_t>(i)]; }
    bool Filled(int i) { return star(i)._fill->activeSelf(); }
    bool Outlined(int i) { return star(i)._outline->activeSelf(); }

    // Steps until `seconds` of game time have passed since `from`, noting when each fill showed.
    void RunFor(double seconds, std::vector<double>& shownAt) {
        // The 1e-6 margin absorbs rounding in the summed frame times; without it a sum just below
        // the end would cost one more frame.
        const double end = scene->time() + seconds;
        while (scene->time() < end - 1e-6) {
            scene->Step(kFrame);
            // shownAt needs an entry for each star of the row, with -1 for not shown yet; a time
            // once written is kept. A destroyed star tests false and is passed over before Filled
            // would follow it.
            for (int i = 0; i < static_cast<int>(stars->_stars.size()); ++i)
                if (stars->_stars[static_cast<std::size_t>(i)] && Filled(i) &&
                    shownAt[static_cast<std::size_t>(i)] < 0)
                    shownAt[static_cast<std::size_t>(i)] = scene->time();
        }
    }

    std::unique_ptr<Scene> scene;
    StarController* stars = nullptr;
};

// Star i begins d * (i + 1) after the call; the rest stay outlined only.
TEST_F(StarControllerTest, StarsFillOneAfterAnotherAtTheirDelays) {
    struct Case {
        int count;
        float duration;
    };
    for (const Case c : {Case{0, 0.5f}, Case{1, 0.5f}, Case{3, 0.5f}, Case{2, 0.2f}}) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << ", d " << c.duration);
        Build(c.duration);
        const double called = scene->time();
        stars->SetStars(c.count);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(Outlined(i));
        std::vector<double> shownAt(3, -1);
        RunFor(c.duration * 5, shownAt);
        for (int i = 0; i < 3; ++i) {
            if (i >= c.count) {
                EXPECT_LT(shownAt[static_cast<std::size_t>(i)], 0) << "star " << i;
                continue;
            }
            // With a duration of 0.5 the three stars are due 0.5, 1.0 and 1.5 s after the call.
            const double due = called + c.duration * (i + 1);
            // Shown in the first frame at or after its moment, not a frame earlier.
            EXPECT_GE(shownAt[static_cast<std::size_t>(i)], due - 1e-4) << "star " << i;
            EXPECT_LT(shownAt[static_cast<std::size_t>(i)], due + kFrame + 1e-4) << "star " << i;
        }
        stars->ResetStars();
    }
}

TEST_F(StarControllerTest, AFillPopsInFromZeroWithAnOvershootAndSettlesAtOne) {
    Build(0.5f);
    stars->SetStars(1);
    std::vector<double> shownAt(3, -1);
    RunFor(0.5, shownAt);
    ASSERT_TRUE(Filled(0));
    const Transform& t = star(0).transform();
    EXPECT_LT(t.localScale().x, 0.5f);  // the pop has only begun
    float largest = 0;
    // Twelve frames are 0.6 s, enough for the pop to end. The largest scale on the way must pass 1
    // even though the last one is 1.
    for (int frame = 0; frame < 12; ++frame) {
        scene->Step(kFrame);
        largest = std::max(largest, t.localScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t.localScale().y, 1.0f);
}

// With a duration of 0 the delay d * (i + 1) is 0 for each star, and the fill has its full size at
// once instead of growing.
TEST_F(StarControllerTest, ADurationOfZeroFillsEveryStarInTheSameFrameAtFullSize) {
    Build(0);
    stars->SetStars(3);
    scene->Step(kFrame);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Filled(i)) << "star " << i;
        EXPECT_FLOAT_EQ(star(i).transform().localScale().x, 1.0f);
    }
}

// A reset does not cancel a waiting fill. Star 1 is due at 1.0 s, the reset comes at about 0.6 s,
// and the second run lasts until about 1.1 s. Only the fill comes back; the outline stays hidden.
TEST_F(StarControllerTest, AResetHidesAtOnceButAPendingFillStillShowsWhenItsDelayEnds) {
    Build(0.5f);
    stars->SetStars(2);
    std::vector<double> shownAt(3, -1);
    RunFor(0.6, shownAt);  // the first star is filled, the second waits until 1 s
    ASSERT_TRUE(Filled(0));
    ASSERT_FALSE(Filled(1));
    stars->ResetStars();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Filled(i));
        EXPECT_FALSE(Outlined(i));
    }
    RunFor(0.5, shownAt);
    EXPECT_FALSE(Filled(0));
    EXPECT_TRUE(Filled(1));
    EXPECT_FALSE(Outlined(1));
}

// The row limits the count: five are asked for, two are there. shownAt has two entries to match.
TEST_F(StarControllerTest, MoreStarsThanTheRowHoldsFillsTheWholeRow) {
    Build(0.1f, 2);
    stars->SetStars(5);
    std::vector<double> shownAt(2, -1);
    RunFor(1.0, shownAt);
    EXPECT_TRUE(Filled(0));
    EXPECT_TRUE(Filled(1));
}

// The pending fill runs on the controller; a star destroyed meanwhile must not be touched.
TEST_F(StarControllerTest, AStarDestroyedBeforeItsFillIsSkipped) {
    Build(0.5f);
    stars->SetStars(3);
    // Star 2 is due at 1.5 s, so the 2 s run goes past the moment at which its fill would have
    // touched it.
    scene->Destroy(&star(2).gameObject());
    std::vector<double> shownAt(3, -1);
    RunFor(2.0, shownAt);
    EXPECT_TRUE(Filled(0));
    EXPECT_TRUE(Filled(1));
}

}  // namespace
}  // namespace gf
