/*
 * Tests the haptic controller in a stepped scene whose platform records the calls it receives
 * instead of vibrating a device. The fixture builds a GameController and the haptic controller,
 * moves the scene clock by fixed frames, and the tests then read the recorded calls. They cover
 * the spacing between presets, the mute switch and its place in the saved record, and the stop of
 * a continuous vibration when orders cease. A last test outside the fixture uses two scenes in
 * turn over one data folder to show that the switches outlive a restart. Most tests first step to
 * 1.0 s, so that the quiet time after the start does not swallow their requests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameController.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/SoundController.h"
#include "platform/haptics.h"
#include "support/RecordingPlatform.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

class HapticFeedbackControllerTest : public ::testing::Test {
  protected:
    void Build(bool hapticMutedInRecord = false) {
        gc = scene.CreateGameObject("GameController")->AddComponent<GameController>();
        // The record must hold the switch before the step below, because the haptic controller
        // reads it at set-up.
        gc->GetGameData()->hapticMuted = hapticMutedInRecord;
        haptic = scene.CreateGameObject("Haptics")->AddComponent<HapticFeedbackController>();
        scene.Step(0.02f);
    }
    // Steps until the scene clock reads at least `t` seconds.
    void StepTo(double t, float dt = 0.01f) {
        while (scene.time() < t - 1e-9) scene.Step(dt);
    }

    // The order of these members matters: the scene is built from the recording platform, and it
    // is destroyed first, while the data folder it saves into still exists.
    TempDataFolder data;
    RecordingPlatform recording;
    std::shared_ptr<NullHapticsBackend> haptics = recording.haptics;
    Scene scene{recording.platform()};
    GameController* gc = nullptr;
    HapticFeedbackController* haptic = nullptr;
};

struct SpacingCase {
    const char* label;
    float spacing;
    float step;                      // frame time, chosen so the request times are exact
    std::vector<int> requestFrames;  // frames after the start of the run
    // The expected part of requestFrames; a frame stands here twice when both of its requests
    // play.
    std::vector<int> playedFrames;
};

class HapticSpacing : public HapticFeedbackControllerTest,
                      public ::testing::WithParamInterface<SpacingCase> {};

// Shows that spacing is counted from the last preset that played. With 0.05 s spacing and requests
// at frames 0, 4 and 6, the one at 0.04 s is dropped and the one at 0.06 s plays; had the drop
// restarted the quiet time, just 0.02 s would have passed and it would be lost too.
TEST_P(HapticSpacing, PresetsInsideTheSpacingAreDropped) {
    const SpacingCase& c = GetParam();
    Build();
    haptic->minimumDurationBetweenHaptics = c.spacing;
    StepTo(1.0, c.step);  // well past the quiet time that follows a start at time 0
    std::vector<int> played;
    int frame = 0;
    for (int request : c.requestFrames) {
        // Steps just the frames still missing, so equal request frames, as in {0, 0, 1}, fall at
        // the same scene time.
        for (; frame < request; ++frame) scene.Step(c.step);
        std::size_t before = haptics->calls().size();
        haptic->VibrateLight();
        // A dropped request leaves no trace but the unchanged number of calls.
        if (haptics->calls().size() > before) played.push_back(request);
    }
    EXPECT_EQ(played, c.playedFrames);
}

// With 0.01 s frames, frame n is n/100 s after the first request; with 0.125 s frames the
// requests fall exactly one spacing apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, HapticSpacing,
    ::testing::Values(SpacingCase{"SecondDroppedThirdPlays", 0.05f, 0.01f, {0, 3, 6}, {0, 6}},
                      SpacingCase{"DropDoesNotExtendQuiet", 0.05f, 0.01f, {0, 4, 6}, {0, 6}},
                      SpacingCase{"ExactlyTheSpacingPlays", 0.25f, 0.125f, {0, 2, 3}, {0, 2}},
                      SpacingCase{"ZeroSpacingPlaysAll", 0.0f, 0.01f, {0, 0, 1}, {0, 0, 1}},
                      SpacingCase{"NegativeSpacingPlaysAll", -1.0f, 0.01f, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HapticFeedbackControllerTest, EachPresetOperationPlaysItsPreset) {
    Build();
    // Without this the eight requests, made with no step between them, would fall inside the
    // spacing after the first.
    haptic->minimumDurationBetweenHaptics = 0;
    StepTo(1.0);
    haptic->VibrateFailure();
    haptic->VibrateSuccess();
    haptic->VibrateSelection();
    haptic->VibrateMedium();
    haptic->VibrateLight();
    haptic->VibrateWarning();
    haptic->VibrateSoft();
    haptic->VibrateHeavy();
    EXPECT_EQ(haptics->Presets(),
              (std::vector<HapticPreset>{HapticPreset::Failure, HapticPreset::Success,
                                         HapticPreset::Selection, HapticPreset::MediumImpact,
                                         HapticPreset::LightImpact, HapticPreset::Warning,
                                         HapticPreset::SoftImpact, HapticPreset::HeavyImpact}));
}

TEST_F(HapticFeedbackControllerTest, MutedPlaysNothingAndSwitchingBackOnStops) {
    Build();
    StepTo(1.0);
    haptic->VibrateContinuous(2, 0.8f, 0.3f);
    // MuteHaptic is a toggle: this call switches haptics off and the second one below switches
    // them on again, each time writing the record too.
    haptic->MuteHaptic();
    EXPECT_TRUE(haptic->mute);
    EXPECT_TRUE(gc->GetGameData()->hapticMuted);
    // Forgets the vibration started above, so that the counts below cover just what follows.
    haptics->Clear();
    haptic->VibrateHeavy();
    haptic->VibrateContinuous(1, 1, 1);
    EXPECT_TRUE(haptics->calls().empty());  // switching off stopped nothing either

    haptic->MuteHaptic();
    EXPECT_FALSE(haptic->mute);
    EXPECT_FALSE(gc->GetGameData()->hapticMuted);
    // The single stop comes from switching back on, which also ends the running state left by the
    // vibration ordered before the mute.
    EXPECT_EQ(haptics->Count(HapticCallKind::Stop), 1);
    EXPECT_FALSE(haptic->isContinuousHapticRunning);
}

TEST_F(HapticFeedbackControllerTest, SavedMuteIsAppliedAtSetUp) {
    Build(/*hapticMutedInRecord=*/true);
    EXPECT_TRUE(haptic->mute);
    // Applying a saved mute at set-up sends one stop, though nothing was played yet.
    EXPECT_EQ(haptics->Count(HapticCallKind::Stop), 1);
    // Gets past the quiet time, so that the missing preset is owed to the mute and not to the
    // spacing.
    StepTo(1.0);
    haptic->VibrateSelection();
    EXPECT_EQ(haptics->Count(HapticCallKind::Preset), 0);
}

TEST_F(HapticFeedbackControllerTest, ContinuousVibrationStopsAQuarterSecondAfterTheLastOrder) {
    Build();
    StepTo(1.0);
    // Asks for 5 s on purpose: the stop checked below comes long before that, so it is owed to the
    // missing orders and not to the duration running out.
    haptic->VibrateContinuous(5, 0.8f, 0.3f);
    ASSERT_EQ(haptics->Count(HapticCallKind::Constant), 1);
    const HapticCall& call = haptics->calls().back();
    EXPECT_FLOAT_EQ(call.amplitude, 0.8f);
    EXPECT_FLOAT_EQ(call.frequency, 0.3f);
    EXPECT_FLOAT_EQ(call.duration, 5);
    EXPECT_TRUE(haptic->isContinuousHapticRunning);

    // Orders every 0.2 s keep it going.
    for (int i = 0; i < 5; ++i) {
        // 0.2 s is below the quarter second limit, so each order renews the vibration in time;
        // five of them span a full second without a stop.
        StepTo(scene.time() + 0.2);
        haptic->VibrateContinuous(5, 0.8f, 0.3f);
    }
    EXPECT_EQ(haptics->Count(HapticCallKind::Stop), 0);
    const double lastOrder = scene.time();

    // The limit of one second makes a stop that does not come fail the assertion below instead of
    // looping for ever.
    while (haptics->Count(HapticCallKind::Stop) == 0 && scene.time() < lastOrder + 1)
        scene.Step(0.01f);
    ASSERT_EQ(haptics->Count(HapticCallKind::Stop), 1);
    EXPECT_GT(haptics->calls().back().time - lastOrder, 0.25);
    // With frames of 0.01 s the stop falls on the first frame past 0.25 s, so it may be up to one
    // frame late; the tiny extra allows for rounding in the summed clock.
    EXPECT_LE(haptics->calls().back().time - lastOrder, 0.26 + 1e-6);
    EXPECT_FALSE(haptic->isContinuousHapticRunning);

    // Stopped once, not again every frame.
    StepTo(scene.time() + 0.5);
    EXPECT_EQ(haptics->Count(HapticCallKind::Stop), 1);
}

TEST_F(HapticFeedbackControllerTest, ContinuousVibrationIgnoresAndLeavesThePresetSpacing) {
    Build();
    StepTo(1.0);
    haptic->VibrateLight();
    // Ordered at the same moment as the preset, well inside its spacing, and still played.
    haptic->VibrateContinuous(1, 1, 1);
    EXPECT_EQ(haptics->Count(HapticCallKind::Constant), 1);
    const float last = haptic->lastHapticTime;
    // Moves the clock on, so that a continuous order which stamped lastHapticTime would show as a
    // changed value.
    StepTo(scene.time() + 0.02);
    haptic->VibrateContinuous(1, 1, 1);
    EXPECT_EQ(haptic->lastHapticTime, last);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// Both switches live in the saved record, so they survive a restart of the application.
TEST(FeedbackSwitchesAcrossRestart, HapticsAndSoundStayOffAfterTheRecordWasSaved) {
    // The folder and the recording stand outside the inner block, so that both scenes use the same
    // ones.
    TempDataFolder data;
    RecordingPlatform recording;
    {
        Scene first(recording.platform());
        first.CreateGameObject("GameController")->AddComponent<GameController>();
        auto* haptic = first.CreateGameObject("Haptics")->AddComponent<HapticFeedbackController>();
        auto* sound = first.CreateGameObject("Sound")->AddComponent<SoundController>();
        // Set-up has to read the record before the switches are flipped, since MuteHaptic turns
        // over the value it finds.
        first.Step(0.02f);
        haptic->MuteHaptic();
        sound->MuteAudio();
    }  // unloading the scene is a save point
    Scene second(recording.platform());
    second.CreateGameObject("GameController")->AddComponent<GameController>();
    auto* haptic = second.CreateGameObject("Haptics")->AddComponent<HapticFeedbackController>();
    auto* sound = second.CreateGameObject("Sound")->AddComponent<SoundController>();
    EXPECT_FALSE(haptic->mute);  // read at set-up, not at creation
    second.Step(0.02f);
    EXPECT_TRUE(haptic->mute);
    EXPECT_TRUE(sound->mute);
    // 60 frames of 0.02 s make 1.2 s, past the quiet time, so just the mute can hold the preset
    // back.
    for (int i = 0; i < 60; ++i) second.Step(0.02f);
    haptic->VibrateSuccess();
    EXPECT_EQ(recording.haptics->Count(HapticCallKind::Preset), 0);
}

}  // namespace
}  // namespace gf
