/*
 * Checks easing curves, tweens and sequences by advancing a TweenManager by hand and looking at
 * the values it writes. A tween reads its start through a getter, writes through a setter, and is
 * controlled through a light handle that may outlive it. Most tests use the fixture's x as the
 * animated value and choose step sizes that give round expected numbers. Later groups change the
 * set of tweens from inside callbacks, then place tweens on a shared timeline. Update takes the
 * scaled time step first and the unscaled one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace gf {
namespace {

// ---- Eases ----

struct EasePoint {
    const char* name;
    float t;
    float expected;
};

// Values worked out by hand from the textbook curves, not read back from the code.
const EasePoint kEasePoints[] = {
    {"Linear", 0.5f, 0.5f},
    {"InSine", 0.5f, 0.2928932f},  // 1 - cos(pi/4)
    {"OutSine", 0.5f, 0.7071068f},
    {"InOutSine", 0.5f, 0.5f},
    {"InOutSine", 0.25f, 0.1464466f},  // (1 - cos(pi/4)) / 2
    {"InQuad", 0.5f, 0.25f},
    {"OutQuad", 0.5f, 0.75f},
    {"InOutQuad", 0.25f, 0.125f},
    {"InOutQuad", 0.5f, 0.5f},
    {"InCubic", 0.5f, 0.125f},
    {"OutCubic", 0.5f, 0.875f},
    {"InOutCubic", 0.25f, 0.0625f},
    {"InQuart", 0.5f, 0.0625f},
    {"OutQuart", 0.5f, 0.9375f},
    {"InOutQuart", 0.75f, 0.96875f},
    {"InQuint", 0.5f, 0.03125f},
    {"OutQuint", 0.5f, 0.96875f},
    {"InOutQuint", 0.25f, 0.015625f},
    {"InExpo", 0.5f, 0.03125f},  // 2^-5
    {"OutExpo", 0.5f, 0.96875f},
    {"InOutExpo", 0.5f, 0.5f},
    {"InCirc", 0.5f, 0.1339746f},  // 1 - sqrt(3/4)
    {"OutCirc", 0.5f, 0.8660254f},
    {"InOutCirc", 0.5f, 0.5f},
    {"InBack", 0.5f, -0.0876975f},  // dips below 0 before leaving
    {"OutBack", 0.5f, 1.0876975f},  // overshoots 1 before settling
    {"InOutBack", 0.5f, 0.5f},
    {"InElastic", 0.5f, -0.015625f},
    {"OutElastic", 0.5f, 1.015625f},
    {"InOutElastic", 0.5f, 0.5f},
    {"InBounce", 0.5f, 0.234375f},
    {"OutBounce", 0.5f, 0.765625f},
    {"OutBounce", 1.0f / 2.75f, 1.0f},  // first touch-down of the bounce
    {"InOutBounce", 0.5f, 0.5f},
};

// Looks the curves up by name, so a wrong entry in the name table fails here just like a wrong
// formula.
TEST(EaseTest, KnownPoints) {
    for (const EasePoint& p : kEasePoints) {
        auto ease = EaseFromName(p.name);
        ASSERT_TRUE(ease.has_value()) << p.name;
        EXPECT_NEAR(EaseValue(*ease, p.t), p.expected, 1e-5f) << p.name << " at " << p.t;
    }
}

// Relies on the enum values running from 0 to kEaseCount - 1 without gaps. The end values are
// compared exactly, because a tween must finish on its target and not merely close to it.
TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease ease = static_cast<Ease>(i);
        const std::string_view name = EaseName(ease);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(EaseFromName(name), ease) << name;
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << name;
        // Continuous at the ends: no curve jumps on its first or last step.
        EXPECT_NEAR(EaseValue(ease, 1e-5f), 0.0f, 0.01f) << name;
        EXPECT_NEAR(EaseValue(ease, 1.0f - 1e-5f), 1.0f, 0.01f) << name;
    }
    // Unknown and empty names give no value instead of falling back to some default curve.
    EXPECT_FALSE(EaseFromName("OutQuintic").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

TEST(EaseTest, OutBackOvershootsByAboutTenPercent) {
    float peak = 0;
    // Samples 1001 points, since the highest point is not at t = 0.5, where the table above has
    // 1.0877.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.0998f, 0.001f);
}

// ---- Tweens ----

class TweenTest : public ::testing::Test {
  protected:
    TweenManager tweens;
    float x = 0;

    // Animates x from whatever it holds when the tween starts, not when this is called. No ease is
    // set, so tests that need straight-line numbers add Linear themselves.
    Tween MoveX(float end, float duration) {
        return tweens.To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    void Run(float seconds, float step = 0.01f) {
        // The small margin keeps rounding in the summed t from adding an extra step at the end.
        // Both clocks advance by the same amount.
        for (float t = 0; t < seconds - 1e-6f; t += step) tweens.Update(step, step);
    }
};

TEST_F(TweenTest, LinearTweenHitsMiddleAndExactEndThenCompletesOnce) {
    int completes = 0;
    Tween t = MoveX(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(x, 5, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    // Brings the total to 1.2 s, past the end. The value must stop at exactly 10 and not run on to
    // 12.
    tweens.Update(0.7f, 0.7f);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // A further update must not call OnComplete again.
    tweens.Update(1, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    MoveX(10, 1);
    tweens.Update(0.5f, 0.5f);
    // OutQuad at half time is 0.75, so x is 7.5. Linear would give 5.
    EXPECT_NEAR(x, 7.5f, 1e-4f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayRunsOut) {
    int writes = 0;
    tweens
        .To([this] { return x; },
            [&](float v) {
                x = v;
                ++writes;
            },
            10, 1)
        .SetEase(Ease::Linear)
        .SetDelay(1);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(writes, 0);  // waiting: the value is not touched
    x = 4;                 // someone else moves it meanwhile
    // Uses up the rest of the delay, and the start value is read as 4. The following half second
    // then leads to 4 + 6 x 0.5 = 7.
    tweens.Update(0.5f, 0.5f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(x, 7, 1e-4f);  // half way from 4, not from 0
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdate) {
    bool completed = false;
    MoveX(3, 0).OnComplete([&] { completed = true; });
    // No time passes at all, yet the tween still has to write its end value and complete.
    tweens.Update(0, 0);
    EXPECT_EQ(x, 3);
    EXPECT_TRUE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

struct LoopCase {
    int loops;
    LoopType type;
    float expectedEnd;
};

// Yoyo ends at the target after an odd number of loops and at the start after an even one. Restart
// ends at the target, and Incremental moves on by the full distance in each loop, so 3 loops of 10
// end at 30.
TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    const LoopCase cases[] = {
        {1, LoopType::Yoyo, 10},        {2, LoopType::Yoyo, 0},     {3, LoopType::Yoyo, 10},
        {600, LoopType::Yoyo, 0},       {3, LoopType::Restart, 10}, {2, LoopType::Incremental, 20},
        {3, LoopType::Incremental, 30},
    };
    for (const LoopCase& c : cases) {
        // The tween reads its start from x, so the result of the previous case has to be cleared.
        x = 0;
        int completes = 0;
        Tween t = MoveX(10, 0.1f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        // Runs 0.05 s beyond the nominal end. With 600 loops that is about 6000 small steps, and
        // the end value must still be exact despite the rounding they add up.
        Run(0.1f * c.loops + 0.05f);
        EXPECT_FLOAT_EQ(x, c.expectedEnd) << c.loops << " loops of type " << int(c.type);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, YoyoRunsBackwardsOnOddLoopsAndInfiniteLoopsKeepGoing) {
    Tween t = MoveX(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // One sweep is done and the second is a quarter of the way back: 10 - 2.5 = 7.5.
    tweens.Update(1.25f, 1.25f);
    EXPECT_NEAR(x, 7.5f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // A single update crosses 100 loop ends. The direction has to come from the loop count, not
    // from one flip per update.
    tweens.Update(100.0f, 100.0f);  // 101.25 s: loop 101 runs backwards again
    EXPECT_NEAR(x, 7.5f, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, KillLeavesTheValueAndSkipsOnComplete) {
    int completes = 0;
    Tween t = MoveX(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    tweens.Update(0.3f, 0.3f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    // Time goes on after the kill. x must stay at 3, where 0.3 s of linear motion left it.
    tweens.Update(1, 1);
    EXPECT_NEAR(x, 3, 1e-4f);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
    // Both ways of ending early have to give the same result: end value written, one OnComplete
    // call, handle inactive.
    for (bool viaKill : {true, false}) {
        x = 0;
        int completes = 0;
        Tween t = MoveX(10, 1).OnComplete([&] { ++completes; });
        tweens.Update(0.3f, 0.3f);
        if (viaKill) {
            t.Kill(true);
        } else {
            t.Complete();
        }
        EXPECT_EQ(x, 10);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
        tweens.Update(1, 1);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, CompleteBeforeTheFirstUpdateStillReadsTheStart) {
    x = 2;
    // Completed while still waiting in its delay, so the start has not been read yet. Complete
    // must read it first, or the way back would not end at 2.
    Tween t = MoveX(10, 1).SetLoops(2, LoopType::Yoyo).SetDelay(5);
    t.Complete();
    EXPECT_EQ(x, 2);  // two yoyo sweeps end where they began
}

TEST_F(TweenTest, CompletingAnEndlessTweenFinishesTheRunningLoop) {
    Tween t = MoveX(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    tweens.Update(1.5f, 1.5f);  // the second sweep, on its way back
    // An endless tween has no final end to jump to. The sweep in progress is finished instead, and
    // as it runs backwards it ends at the start, 0.
    t.Complete();
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysActiveButStops) {
    Tween t = MoveX(10, 0.5f).SetAutoKill(false);
    // Twice the duration, so the tween is over. It is kept only because auto kill is off, and it
    // stays until the explicit Kill below.
    tweens.Update(1, 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    // A value the tween would not produce, so any further write would be noticed.
    x = 99;
    tweens.Update(1, 1);
    EXPECT_EQ(x, 99);  // not written any more
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    x = 2;
    // With SetSpeedBased the last argument is a speed: the distance from 2 to 12 at 5 per second
    // takes 2 s.
    Tween f = MoveX(12, 5).SetSpeedBased().SetEase(Ease::Linear);  // 10 units at 5 per second
    Vector3 p{1, 1, 1};
    Tween v = tweens.To([&] { return p; }, [&](Vector3 q) { p = q; }, Vector3{4, 5, 1}, 2)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear);  // length 5 at 2 per second
    tweens.Update(1, 1);
    // Checked only after an update, because the distance depends on the start value, which is read
    // when the tween starts.
    EXPECT_FLOAT_EQ(f.Duration(), 2);
    EXPECT_FLOAT_EQ(v.Duration(), 2.5f);
    EXPECT_NEAR(x, 7, 1e-4f);
    // After 1 s of 2.5 s the progress is 0.4, and x has 3 units to go in total.
    EXPECT_NEAR(p.x, 1 + 3 * 0.4f, 1e-4f);
    // The total is now 2.01 s, past the 2 s of the first tween but short of the 2.5 s of the
    // second.
    tweens.Update(1.01f, 1.01f);
    EXPECT_FALSE(f.IsActive());
    EXPECT_TRUE(v.IsActive());
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(p, (Vector3{4, 5, 1}));
}

TEST_F(TweenTest, ColorTweenBlendsEveryChannel) {
    Color c{1, 0, 0, 1};
    tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 1, 0}, 1)
        .SetEase(Ease::Linear);
    // A quarter of the way, red and alpha have dropped from 1 to 0.75 and blue has risen to 0.25.
    tweens.Update(0.25f, 0.25f);
    EXPECT_NEAR(c.r, 0.75f, 1e-5f);
    EXPECT_NEAR(c.b, 0.25f, 1e-5f);
    EXPECT_NEAR(c.a, 0.75f, 1e-5f);
}

TEST_F(TweenTest, KillByIdStopsOnlyThatId) {
    float a = 0, b = 0, c = 0;
    tweens.Float(0, 10, 1, [&](float v) { a = v; }).SetId("MenuAnimation");
    tweens.Float(0, 10, 1, [&](float v) { b = v; }).SetId("MenuAnimation");
    // Its id is the beginning of the other one, so the ids have to be compared as a whole.
    Tween other = tweens.Float(0, 10, 1, [&](float v) { c = v; }).SetId("Menu");
    tweens.Update(0.2f, 0.2f);
    const float aAtKill = a;
    // Returns how many tweens it stopped. Asking again further down gives 0, as those are gone
    // already.
    EXPECT_EQ(tweens.Kill("MenuAnimation"), 2);
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(a, aAtKill);
    // All three ran alike up to the kill, so the survivor has to be ahead of the stopped value
    // now.
    EXPECT_GT(c, aAtKill);
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tweens.Kill("MenuAnimation"), 0);
}

TEST_F(TweenTest, UnscaledTweensIgnoreGameTime) {
    float scaled = 0, unscaled = 0;
    tweens.Float(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    tweens.Float(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    // SetUpdate(true) makes a tween follow the second argument, so one update moves the two by
    // different amounts.
    tweens.Update(0.1f, 0.5f);  // time scale 0.2
    EXPECT_NEAR(scaled, 0.1f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
}

TEST_F(TweenTest, DeadTargetStopsTheTweenWithoutTouchingAnything) {
    // The tween watches this flag. Clearing it stands for the target object being destroyed while
    // its tween is running.
    auto life = std::make_shared<Life>();
    int updates = 0, completes = 0;
    Tween t =
        MoveX(10, 1).SetTarget(life).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    tweens.Update(0.5f, 0.5f);
    const float before = x;
    life->alive = false;
    tweens.Update(1, 1);
    EXPECT_EQ(x, before);
    // The one call comes from the update before the target died. Neither callback may run
    // afterwards, since they might use the dead object.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumes) {
    Tween t = MoveX(10, 1).SetEase(Ease::Linear);
    tweens.Update(0.2f, 0.2f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Longer than the whole tween. Time spent paused must not be made up on resuming, so the next
    // 0.2 s lead to 4.
    tweens.Update(5, 5);
    EXPECT_NEAR(x, 2, 1e-4f);
    t.Play();
    tweens.Update(0.2f, 0.2f);
    EXPECT_NEAR(x, 4, 1e-4f);
}

TEST_F(TweenTest, StaleHandlesStayInactiveAfterTheSlotIsReused) {
    Tween old = MoveX(1, 0);
    tweens.Update(0, 0);  // completes, and the slot is recycled
    float y = 0;
    // May take the slot that the finished tween gave back, while the old handle still refers to
    // that place.
    Tween fresh = tweens.Float(0, 1, 1, [&](float v) { y = v; });
    EXPECT_FALSE(old.IsActive());
    // If the old handle were matched by slot alone, these calls would kill the new tween or give
    // it a callback that fails the test.
    old.Kill();
    old.SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    EXPECT_TRUE(fresh.IsActive());
    tweens.Update(2, 2);
    EXPECT_EQ(y, 1);
}

// The inner scope destroys the manager while the handle lives on. Calls on the handle must then do
// nothing, as on a default-made one that never had a tween.
TEST(TweenHandleTest, HandleOutlivingItsManagerIsHarmless) {
    Tween t;
    {
        TweenManager tweens;
        t = tweens.Float(0, 1, 1, [](float) {});
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    t.Complete();
    EXPECT_FALSE(Tween{}.IsActive());
}

// ---- Callbacks that change the set of tweens ----

TEST_F(TweenTest, TweenKillingItselfFromItsCallbacksIsSafe) {
    // Declared before the tween is made, so the callback can capture the variable by reference. It
    // is filled in before the first update runs the callback.
    Tween self;
    int updates = 0;
    float y = 0;
    self = MoveX(10, 1).OnUpdate([&] {
        ++updates;
        self.Kill();
    });
    Tween later = tweens.Float(0, 1, 1, [&](float v) { y = v; });
    tweens.Update(0.1f, 0.1f);
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self.IsActive());
    // The tween after the killed one must still get its turn in the same update.
    EXPECT_GT(y, 0);
    EXPECT_TRUE(later.IsActive());
}

TEST_F(TweenTest, KillWithCompleteFromOwnUpdateFinishesAfterTheCallback) {
    Tween self;
    int completes = 0;
    self = MoveX(10, 1).OnUpdate([&] { self.Kill(true); }).OnComplete([&] { ++completes; });
    // The callback asks for completion while its own tween is being updated. The end value and
    // OnComplete have to follow within this update, and just once.
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillOthersAndCreateManyNewTweens) {
    // The error flash: on complete, start the second half. The same callback kills a tween
    // already updated this frame and one still waiting for its turn, and makes enough new
    // tweens to need fresh storage while the update loop is running.
    Color c = Color::Black();
    float early = 0, late = 0;
    // Sized up front, because the callbacks hold references to its elements and growing the vector
    // would leave them dangling.
    std::vector<float> spawned(600, 0);
    Tween earlyTween = tweens.Float(0, 1, 1, [&](float v) { early = v; });
    // Left empty here so the callback can capture it. It is assigned only after the flash tween
    // exists, which puts it later in the update order.
    Tween lateTween;
    tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color::Red(), 0.1f).OnComplete([&] {
        tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color::Black(), 0.1f)
            .SetEase(Ease::Linear);
        for (float& f : spawned) tweens.Float(0, 1, 0.05f, [&f](float v) { f = v; });
        earlyTween.Kill();
        lateTween.Kill();
    });
    lateTween = tweens.Float(0, 1, 1, [&](float v) { late = v; });
    // Longer than the flash's 0.1 s, so its OnComplete runs in this update.
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(c, Color::Red());
    EXPECT_GT(early, 0);
    EXPECT_EQ(late, 0);  // killed before its turn in the same update
    const float earlyAtKill = early;
    // The second half of the flash is at 0.05 of 0.1 s, so red is down to 0.5. The 600 small
    // tweens last 0.05 s and finish right now.
    tweens.Update(0.05f, 0.05f);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_EQ(spawned.front(), 1);
    EXPECT_EQ(spawned.back(), 1);
    EXPECT_EQ(early, earlyAtKill);
    EXPECT_EQ(tweens.ActiveCount(), 1);  // only the second half of the flash
}

TEST_F(TweenTest, KillAllFromACallbackStopsEveryoneIncludingTheCaller) {
    float y = 0;
    int updates = 0;
    MoveX(10, 1).OnUpdate([&] {
        ++updates;
        // Called by the first tween of the update. The second is killed before its turn, so y
        // stays 0.
        tweens.KillAll();
    });
    tweens.Float(0, 1, 1, [&](float v) { y = v; });
    tweens.Update(0.1f, 0.1f);
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, TweensMadeInACallbackRunFromTheNextUpdate) {
    float y = 0;
    MoveX(1, 0).OnComplete(
        [&] { tweens.Float(0, 1, 1, [&](float v) { y = v; }).SetEase(Ease::Linear); });
    // The new tween must not run in the update that created it, even though that update still has
    // 0.5 s unused.
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(y, 0);
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(y, 0.5f, 1e-5f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOnlyItsTweenStops) {
    ScopedLogCapture log;
    float y = 0;
    Tween bad = MoveX(1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    tweens.Float(0, 1, 1, [&](float v) { y = v; });
    tweens.Update(0.1f, 0.1f);
    // The exception stops at the manager: it ends the tween that threw, is logged with its
    // message, and does not leave Update.
    EXPECT_FALSE(bad.IsActive());
    EXPECT_GT(y, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "tween callback threw: boom"));
}

TEST_F(TweenTest, InitReservesAndMoreStillFit) {
    // The numbers given to Init reserve room and do not set a limit, so 1000 tweens must still be
    // accepted.
    tweens.Init(2, 1);
    std::vector<float> values(1000, 0);
    for (float& v : values) tweens.Float(0, 1, 1, [&v](float f) { v = f; });
    EXPECT_EQ(tweens.ActiveCount(), 1000);
    tweens.Update(2, 2);
    EXPECT_EQ(values.front(), 1);
    EXPECT_EQ(values.back(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// ---- Sequences ----

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacksOnOneTimeline) {
    float y = 0, inserted = 0;
    int callbacks = 0;
    // The timeline built below: x to 10 from 0 to 1, a gap until 1.5, the callback at 1.5, then x
    // to 20 from 1.5 to 2.5. Join starts y together with that last tween, at 1.5, and Insert puts
    // its tween at 0.25 without moving the others.
    Sequence s = tweens.CreateSequence();
    s.Append(MoveX(10, 1).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++callbacks; })
        .Append(MoveX(20, 1).SetEase(Ease::Linear))  // starts from 10, read when it starts
        .Join(tweens.Float(0, 1, 0.5f, [&](float v) { y = v; }).SetEase(Ease::Linear))
        .Insert(0.25f, tweens.Float(5, 6, 0, [&](float v) { inserted = v; }));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    int completes = 0;
    s.OnComplete([&] { ++completes; });
    auto step = [&](float dt) { tweens.Update(dt, dt); };
    step(0.2f);
    EXPECT_NEAR(x, 2, 1e-4f);
    EXPECT_EQ(inserted, 0);  // its place at 0.25 is not reached yet
    // At 0.5 the inserted tween's place has been passed. It has no duration, so it goes straight
    // to its end value, 6.
    step(0.3f);
    EXPECT_NEAR(x, 5, 1e-4f);
    EXPECT_EQ(inserted, 6);
    step(0.75f);  // 1.25: inside the interval
    EXPECT_EQ(x, 10);
    EXPECT_EQ(callbacks, 0);
    step(0.5f);  // 1.75
    EXPECT_EQ(callbacks, 1);
    // 0.25 s into the second move: 10 + 10 x 0.25 = 12.5. The joined tween lasts only 0.5 s and is
    // therefore half done.
    EXPECT_NEAR(x, 12.5f, 1e-4f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    step(1);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, RestartLoopsOfASequenceRewindEveryTween) {
    int callbacks = 0, firstCompletes = 0, completes = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(MoveX(1, 1).SetEase(Ease::Linear).OnComplete([&] { ++firstCompletes; }))
        .Append(MoveX(2, 1).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; });
    s.SetLoops(3).OnComplete([&] { ++completes; });
    // One loop lasts 2 s, so this is 0.5 s into the second. x has to be set back to 0 for that
    // loop. Going on from the 2 reached before would not give 0.5.
    tweens.Update(2.5f, 2.5f);  // the second loop, half way through the first tween
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(firstCompletes, 1);
    // Finishes the second loop and the whole third one in a single update. The callbacks inside
    // must still run once per loop, while the sequence itself completes only once.
    tweens.Update(10, 10);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(firstCompletes, 3);
    EXPECT_EQ(completes, 1);
}

// One pass lasts 2 s, taking x from 0 to 1 and then to 3. On the way back the tweens run in
// reverse order: at 3.5 s the timeline stands at 4 - 3.5 = 0.5, inside the first tween.
TEST_F(TweenTest, YoyoSequenceEndsWhereItBegan) {
    Sequence s = tweens.CreateSequence();
    s.Append(MoveX(1, 1).SetEase(Ease::Linear)).Append(MoveX(3, 1).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    tweens.Update(1.5f, 1.5f);
    EXPECT_NEAR(x, 2, 1e-4f);
    tweens.Update(1.0f, 1.0f);  // 2.5: on the way back, half way through the second tween
    EXPECT_NEAR(x, 2, 1e-4f);
    tweens.Update(1.0f, 1.0f);  // 3.5
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillingASequenceKillsItsTweens) {
    Sequence s = tweens.CreateSequence();
    Tween inner = MoveX(10, 1).SetEase(Ease::Linear);
    s.Append(inner);
    tweens.Update(0.5f, 0.5f);
    EXPECT_TRUE(inner.IsActive());
    // A tween inside a sequence still reports itself as playing, although the sequence now drives
    // its time.
    EXPECT_TRUE(inner.IsPlaying());
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(x, 5, 1e-4f);
    // Neither the sequence nor its child may be left behind in the count.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, EmptySequenceCompletesOnFirstUpdate) {
    bool completed = false;
    Sequence s = tweens.CreateSequence();
    s.OnComplete([&] { completed = true; });
    // A sequence without content has no length, so any update takes it past its end.
    tweens.Update(0.016f, 0.016f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ChildCallbackKillingItsSequenceStopsTheRest) {
    float y = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(MoveX(1, 0.5f).OnComplete([&] {
         s.Kill();
     })).Append(tweens.Float(0, 1, 0.5f, [&](float v) { y = v; }));
    // One update covers both halves. The first child kills the sequence at 0.5 s, so the second
    // must not get the time that is left.
    tweens.Update(1, 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceSkipsAChildWhoseTargetDied) {
    auto life = std::make_shared<Life>();
    float y = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(MoveX(10, 1).SetTarget(life)).Join(tweens.Float(0, 1, 1, [&](float v) { y = v; }));
    tweens.Update(0.5f, 0.5f);
    const float before = x;
    life->alive = false;
    // Reaches 1.1 s, past the end of both children. The one with the dead target is left where it
    // was, and its neighbour still finishes.
    tweens.Update(0.6f, 0.6f);
    EXPECT_EQ(x, before);
    EXPECT_EQ(y, 1);
}

TEST_F(TweenTest, SequenceRefusesRunningTweensAndLateAdditions) {
    ScopedLogCapture log;
    Tween running = MoveX(10, 1);
    tweens.Update(0.1f, 0.1f);
    Sequence s = tweens.CreateSequence();
    // This tween has already been running by itself, so it is refused with an error and the
    // sequence stays empty, with duration 0.
    s.Append(running);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    Sequence t = tweens.CreateSequence();
    t.Append(tweens.Float(0, 1, 5, [](float) {}));
    // This starts the second sequence. After that its timeline is fixed, so the next Append is
    // refused and the duration stays 5.
    tweens.Update(0.1f, 0.1f);
    t.Append(tweens.Float(0, 1, 5, [](float) {}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FLOAT_EQ(t.Duration(), 5);
    Sequence u = tweens.CreateSequence();
    // A sequence cannot contain itself. This is refused with an error too.
    u.Append(u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
}  // namespace gf
