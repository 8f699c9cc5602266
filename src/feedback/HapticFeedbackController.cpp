#include "feedback/HapticFeedbackController.h"

#include <algorithm>

#include "core/GameController.h"
#include "platform/platform.h"
#include "platform/wake.h"

namespace gf {

void HapticFeedbackController::Start() {
    // A continuous vibration is stopped by the frame check once its orders stop coming.
    WakeSources::Of(scene()).Add(*this, [this] {
        if (!isContinuousHapticRunning) return kNoWake;
        const double left =
            continuousHapticMinTime - (static_cast<float>(scene().time()) - lastOrderTime);
        const float scale = scene().timeScale();
        return scale > 0 ? std::max(0.0, left) / scale : kNoWake;
    });
    gameController = GameController::Request();
    GameData* data = gameController ? gameController->GetGameData() : nullptr;
    if (data && data->hapticMuted) {
        mute = true;
        StopContinuesHaptic();
    }
}

void HapticFeedbackController::Update() {
    if (isContinuousHapticRunning &&
        static_cast<float>(scene().time()) - lastOrderTime > continuousHapticMinTime)
        StopContinuesHaptic();
}

void HapticFeedbackController::Vibrate(HapticPreset hapticType) {
    if (mute) return;
    const float now = static_cast<float>(scene().time());
    if (minimumDurationBetweenHaptics > 0 && now - lastHapticTime < minimumDurationBetweenHaptics)
        return;
    Haptics::PlayPreset(*scene().platform().haptics, hapticType);
    lastHapticTime = now;
}

void HapticFeedbackController::VibrateContinuous(float duration, float intensity, float sharpness) {
    if (mute) return;
    Haptics::PlayConstant(*scene().platform().haptics, intensity, sharpness, duration);
    // Without these the frame check could never stop it: a steady stream of orders keeps the
    // vibration alive, and it ends a short while after the last one.
    isContinuousHapticRunning = true;
    lastOrderTime = static_cast<float>(scene().time());
}

void HapticFeedbackController::StopContinuesHaptic() {
    Haptics::Stop(*scene().platform().haptics);
    isContinuousHapticRunning = false;
}

void HapticFeedbackController::MuteHaptic() {
    mute = !mute;
    if (gameController) {
        if (GameData* data = gameController->GetGameData()) data->hapticMuted = mute;
    } else {
        Log::Error("HapticFeedbackController: no game controller to keep the haptics switch in.");
    }
    if (!mute) StopContinuesHaptic();
}

}  // namespace gf
