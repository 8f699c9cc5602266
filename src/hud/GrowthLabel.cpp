#include "hud/GrowthLabel.h"

#include <algorithm>
#include <cmath>

#include "crops/ItemObject.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace gf {

std::string GrowthLabel::TimeLeftText(float seconds) {
    const long long whole = std::max(1LL, static_cast<long long>(std::ceil(seconds - 1e-4f)));
    if (whole < 60) return std::to_string(whole) + "s";
    const long long s = whole % 60;
    return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void GrowthLabel::LateUpdate() {
    ItemObject* c = crop.get();
    Text* text = label.get();
    if (!text) return;
    if (!c || c->Status() == ItemStatus::AlreadyHarvested) {
        text->text.clear();
        return;
    }
    if (Camera* camera = Camera::main()) {
        const Vector3 at = transform().position(), half{cellWidth * 0.45f, 0, 0};
        const float cell = std::fabs(camera->WorldToScreenPoint(at + half).x -
                                     camera->WorldToScreenPoint(at - half).x);
        // "READY" is a little over three and a half font sizes wide, an amount like "$125"
        // about two and a half.
        text->fontSize = std::clamp(cell / 3.6f, 8.0f, largestFontSize);
        if (c && c->_earningText)
            c->_earningText->fontSize = std::clamp(cell / 2.5f, 12.0f, largestEarningSize);
    }
    if (c->Status() == ItemStatus::ReadyForHarvest) {
        text->text = "READY";
        text->color = readyColor;
        return;
    }
    // Game seconds left, shown as the real seconds they take at the game's speed.
    const float scale = scene().timeScale() > 0 ? scene().timeScale() : 1;
    text->text = TimeLeftText((c->GrowingTime() - c->TimeElapsed()) / scale);
    text->color = cookingColor;
}

}  // namespace gf
