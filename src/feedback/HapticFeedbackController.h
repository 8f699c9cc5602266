// HapticFeedbackController: the game's one way to the device's vibration.
//
// Presets are spaced: a request that comes sooner than minimumDurationBetweenHaptics after the
// last *played* preset is dropped, not postponed, so a burst of harvests buzzes once instead of
// queuing a long rattle. A continuous vibration lives as long as it keeps being ordered: each
// order notes its time, and the frame check stops it once no order came for
// continuousHapticMinTime.
#pragma once

#include "core/Singleton.h"
#include "platform/haptics.h"

namespace gf {

class GameController;

class HapticFeedbackController : public Singleton<HapticFeedbackController> {
  public:
    static constexpr const char* kTypeName = "HapticFeedbackController";

    Ref<GameController> gameController;
    float continuesHapticIntensity = 1;           // 0..1
    float continuesHapticSharpness = 0.5f;        // 0..1
    float minimumDurationBetweenHaptics = 0.05f;  // seconds; 0 or less: no spacing
    float lastHapticTime = 0;
    bool isContinuousHapticRunning = false;
    bool mute = false;

    void Start() override;
    void Update() override;

    void VibrateFailure() { Vibrate(HapticPreset::Failure); }
    void VibrateSuccess() { Vibrate(HapticPreset::Success); }
    void VibrateSelection() { Vibrate(HapticPreset::Selection); }
    void VibrateMedium() { Vibrate(HapticPreset::MediumImpact); }
    void VibrateLight() { Vibrate(HapticPreset::LightImpact); }
    void VibrateWarning() { Vibrate(HapticPreset::Warning); }
    void VibrateSoft() { Vibrate(HapticPreset::SoftImpact); }
    void VibrateHeavy() { Vibrate(HapticPreset::HeavyImpact); }

    void VibrateContinuous(float duration, float intensity, float sharpness);
    void StopContinuesHaptic();
    void MuteHaptic();

  private:
    void Vibrate(HapticPreset hapticType);

    float continuousHapticMinTime = 0.25f;
    float lastOrderTime = 0;
};

}  // namespace gf
