/*
 * Answers a refused tap by playing a sound, a light haptic and a damped sideways shake. Awake ties
 * Play to the usable's refusals, and other code may call Play directly. The resting x is read only
 * while no shake runs, so repeated refusals cannot make the widget drift.
 */
#include "feedback/RefusalFeedback.h"

#include <cmath>

#include "feedback/HapticFeedbackController.h"
#include "feedback/SoundController.h"
#include "platform/tweens.h"

namespace gf {

void RefusalFeedback::Awake() {
    if (Usable* source = usable.get()) source->onRefused.AddListener(life(), [this] { Play(); });
}

void RefusalFeedback::Play() {
    if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->refuse, 0, 1);
    if (auto* haptics = HapticFeedbackController::Instance()) haptics->VibrateLight();
    // A second refusal while shaking starts over from the same resting place.
    if (!shaking_) restX_ = transform().localPosition().x;
    shaking_ = true;
    tween_.Kill();
    // The tween can outlive the widget, so both callbacks test this reference before touching it.
    Ref<RefusalFeedback> self = this;
    tween_ = Tweens::Float(0, 1, shakeDuration,
                           [self](float t) {
                               if (!self) return;
                               Transform& at = self->transform();
                               // The swing fades linearly to zero: with distance 9 and 3 shakes,
                               // the first peak at t = 1/12 is 9 * 11/12 = 8.25.
                               const float offset = self->shakeDistance * (1 - t) *
                                                    std::sin(t * self->shakes * 2 * 3.14159265f);
                               Vector3 p = at.localPosition();
                               at.SetLocalPosition({self->restX_ + offset, p.y, p.z});
                           })
                 .SetEase(Ease::Linear)
                 .SetUpdate(true)
                 .OnComplete([self] {
                     if (!self) return;
                     Vector3 p = self->transform().localPosition();
                     self->transform().SetLocalPosition({self->restX_, p.y, p.z});
                     self->shaking_ = false;
                 });
}

}  // namespace gf
