/*
 * Show turns the label and its plate on and fills left_; Update runs it down in unscaled time and
 * hides both once it is used up.
 */
#include "hud/TimedHint.h"

#include "platform/ui.h"
#include "platform/wake.h"

namespace gf {

void TimedHint::Show(const std::string& text) {
    if (auto* label = GetComponent<Text>()) {
        label->text = text;
        label->SetEnabled(true);
    }
    if (GameObject* plate = backing.get()) plate->SetActive(true);
    // A second Show while one is up restarts the full time instead of adding to it.
    left_ = seconds;
}

void TimedHint::Awake() {
    // The hint goes when its seconds are up.
    WakeSources::Of(scene()).Add(*this, [this] { return left_ > 0 ? double{left_} : kNoWake; });
}

void TimedHint::Update() {
    auto* label = GetComponent<Text>();
    if (!label || left_ <= 0) return;
    left_ -= scene().unscaledDeltaTime();
    if (left_ > 0) return;
    label->SetEnabled(false);
    if (GameObject* plate = backing.get()) plate->SetActive(false);
}

}  // namespace gf
