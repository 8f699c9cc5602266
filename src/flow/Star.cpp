#include "flow/Star.h"

#include "platform/tweens.h"

namespace gf {

void Star::SetOutline() {
    if (_outline) _outline->SetActive(true);
}

void Star::ResetStar() {
    if (_fill) _fill->SetActive(false);
    if (_outline) _outline->SetActive(false);
}

Routine Star::FillStar(float duration, float delay) {
    // The routine lives on the star controller, so this star may be gone when the wait ends.
    Ref<Star> self = this;
    co_await WaitSeconds{delay};
    if (!self) co_return;
    if (_fill) _fill->SetActive(true);
    transform().SetLocalScale({0, 0, 0});
    Tweens::Scale(transform(), 1.0f, duration).SetEase(Ease::OutBack);
}

}  // namespace gf
