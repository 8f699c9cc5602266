#include "hud/TimedHint.h"

#include "platform/ui.h"

namespace gf {

void TimedHint::Show(const std::string& text) {
    if (auto* label = GetComponent<Text>()) {
        label->text = text;
        label->SetEnabled(true);
    }
    if (GameObject* plate = backing.get()) plate->SetActive(true);
    left_ = seconds;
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
