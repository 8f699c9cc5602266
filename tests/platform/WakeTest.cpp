#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/softbody.h"
#include "platform/tweens.h"
#include "platform/wake.h"

namespace gf {
namespace {

class Waiter : public Component {
  public:
    Routine Seconds(float s, bool unscaled = false) { co_await WaitSeconds{s, unscaled}; }
    Routine Frames() {
        for (;;) co_await NextFrame{};
    }
    Routine Condition() {
        co_await Until{[] { return false; }};
    }
    void Ping() {}
};

// A scene that has settled: one object whose component has started.
class WakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner = scene.CreateGameObject("Owner");
        waiter = owner->AddComponent<Waiter>();
        scene.Step(0.02f);
    }
    Scene scene;
    GameObject* owner = nullptr;
    Waiter* waiter = nullptr;
};

TEST_F(WakeTest, ASettledSceneNeedsNoFrameUntilInput) {
    EXPECT_EQ(scene.NextWake(), kNoWake);
}

TEST_F(WakeTest, WhatWaitsToStartOrToBeDestroyedNeedsTheNextFrame) {
    scene.CreateGameObject("New")->AddComponent<Waiter>();
    EXPECT_EQ(scene.NextWake(), 0);
    scene.Step(0.02f);
    EXPECT_EQ(scene.NextWake(), kNoWake);
    scene.Destroy(owner, 3);
    EXPECT_NEAR(scene.NextWake(), 3, 1e-6);
}

struct TimerCase {
    std::string label;
    float timeScale;
    std::function<void(Waiter&)> start;
    double wake;
};

class WakeTimers : public WakeTest, public ::testing::WithParamInterface<TimerCase> {};

// Routines, delayed calls and tweens are timers the scene knows: it wakes when they come due,
// in real time (game time runs timeScale times as fast).
TEST_P(WakeTimers, TheSceneWakesWhenItsNextTimerIsDue) {
    scene.SetTimeScale(GetParam().timeScale);
    GetParam().start(*waiter);
    scene.Step(0.02f);  // everything started has started
    if (GetParam().wake == kNoWake)
        EXPECT_EQ(scene.NextWake(), kNoWake);
    else
        EXPECT_NEAR(scene.NextWake(), GetParam().wake, 1e-4);
}

const double kGone = 0.02;  // one frame of the wait is over when it is asked
INSTANTIATE_TEST_SUITE_P(
    Cases, WakeTimers,
    ::testing::Values(
        TimerCase{"WaitSeconds", 1, [](Waiter& w) { w.StartCoroutine(w.Seconds(5)); }, 5 - kGone},
        TimerCase{"WaitSecondsFaster", 2, [](Waiter& w) { w.StartCoroutine(w.Seconds(5)); },
                  (5 - 2 * kGone) / 2},
        TimerCase{"WaitSecondsUnscaled", 2, [](Waiter& w) { w.StartCoroutine(w.Seconds(5, true)); },
                  5 - kGone},
        TimerCase{"NextFrame", 1, [](Waiter& w) { w.StartCoroutine(w.Frames()); }, 0},
        TimerCase{"Condition", 1, [](Waiter& w) { w.StartCoroutine(w.Condition()); }, kNoWake},
        TimerCase{"Invoke", 1, [](Waiter& w) { w.Invoke(&Waiter::Ping, 4); }, 4 - kGone},
        TimerCase{"InvokeWhileStopped", 0, [](Waiter& w) { w.Invoke(&Waiter::Ping, 4); }, kNoWake},
        // A tween is shown 48 times over its run, and at least four times a second.
        TimerCase{"ShortTween", 1, [](Waiter&) { Tweens::Float(0, 1, 0.48f, [](float) {}); }, 0.01},
        TimerCase{"LongTween", 1, [](Waiter&) { Tweens::Float(0, 1, 60, [](float) {}); }, 0.25},
        TimerCase{"LongTweenFaster", 2, [](Waiter&) { Tweens::Float(0, 1, 60, [](float) {}); },
                  0.125},
        TimerCase{"DelayedTween", 1,
                  [](Waiter&) { Tweens::Float(0, 1, 1, [](float) {}).SetDelay(3); }, 3 - kGone},
        TimerCase{"TweenInASequence", 1,
                  [](Waiter&) {
                      Sequence s = Tweens::CreateSequence();
                      s.Append(Tweens::Float(0, 1, 30, [](float) {}));
                      s.Append(Tweens::Float(0, 1, 0.96f, [](float) {}));
                      s.Play();
                  },
                  0.02}),
    [](const auto& info) { return info.param.label; });

TEST_F(WakeTest, AFinishedTweenLetsTheSceneSleep) {
    Tweens::Float(0, 1, 0.1f, [](float) {});
    for (int i = 0; i < 10; ++i) scene.Step(0.02f);
    EXPECT_EQ(scene.NextWake(), kNoWake);
}

// A touch wakes the scene at once, keeps it awake while the finger is down, and lets it go
// the frame after the finger lifts.
TEST_F(WakeTest, ATouchWakesTheSceneUntilItEnds) {
    Input::FeedTouchDown(0, {10, 10});
    EXPECT_EQ(scene.NextWake(), 0);
    scene.Step(0.02f);
    scene.Step(0.02f);
    EXPECT_EQ(scene.NextWake(), 0);
    Input::FeedTouchUp(0, {10, 10});
    scene.Step(0.02f);
    scene.Step(0.02f);
    EXPECT_EQ(scene.NextWake(), kNoWake);
}

TEST_F(WakeTest, APlayingEffectIsDrawnEveryFrame) {
    auto* effect = scene.CreateGameObject("Puff")->AddComponent<ParticleSystem>();
    effect->duration = 0.5f;
    effect->Play();
    scene.Step(0.02f);
    EXPECT_EQ(scene.NextWake(), 0);
    effect->Stop();
    EXPECT_GT(scene.NextWake(), 0);  // only the play's end is still to come
}

TEST_F(WakeTest, AnAmbientEffectIsShownAtItsOwnPace) {
    auto* haze = scene.CreateGameObject("Haze")->AddComponent<ParticleSystem>();
    haze->loop = true;
    haze->ambientFrame = 0.1f;
    haze->Play();
    scene.Step(0.02f);
    EXPECT_NEAR(scene.NextWake(), 0.1, 1e-6);
    haze->gameObject().SetActive(false);
    EXPECT_EQ(scene.NextWake(), kNoWake);
}

TEST_F(WakeTest, AnEnabledSoftBodyMovesAndADisabledOneRests) {
    auto* body = scene.CreateGameObject("Body")->AddComponent<SoftbodyActor>();
    body->restPositions = SoftbodyActor::BoxLattice({1, 0.4f, 1}, 2, 2, 2);
    scene.Step(0.02f);
    EXPECT_EQ(scene.NextWake(), 0);
    body->SetEnabled(false);
    EXPECT_EQ(scene.NextWake(), kNoWake);
}

// What only the game knows: a source is heard while its owner is active and enabled, and goes
// with its owner.
TEST_F(WakeTest, ASourceIsHeardWhileItsOwnerRuns) {
    double declared = 0.3;
    WakeSources::Of(scene).Add(*waiter, [&] { return declared; });
    EXPECT_NEAR(scene.NextWake(), 0.3, 1e-9);
    declared = 0;
    EXPECT_EQ(scene.NextWake(), 0);
    waiter->SetEnabled(false);
    EXPECT_EQ(scene.NextWake(), kNoWake);
    waiter->SetEnabled(true);
    EXPECT_EQ(scene.NextWake(), 0);
    scene.Destroy(owner);
    scene.Step(0.02f);
    EXPECT_EQ(scene.NextWake(), kNoWake);
}

}  // namespace
}  // namespace gf
