#include "hud/GrowthLabel.h"

#include <algorithm>
#include <cmath>

#include "crops/ItemObject.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace gf {

namespace {
int& Covers() {
    static int covers = 0;
    return covers;
}
}  // namespace

void GrowthLabel::Cover(bool covered) {
    Covers() = std::max(0, Covers() + (covered ? 1 : -1));
}

bool GrowthLabel::Covered() {
    return Covers() > 0;
}

std::string GrowthLabel::TimeLeftText(float seconds) {
    const long long whole = std::max(1LL, static_cast<long long>(std::ceil(seconds - 1e-4f)));
    if (whole < 60) return std::to_string(whole) + "s";
    if (whole >= 3600) {
        const long long m = (whole % 3600 + 59) / 60;  // a part minute counts as one
        const long long h = whole / 3600 + m / 60;
        return std::to_string(h) + "h " + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60) + "m";
    }
    const long long s = whole % 60;
    return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void GrowthLabel::LateUpdate() {
    ItemObject* c = crop.get();
    Text* text = label.get();
    if (!text) return;
    if (!c || c->Status() == ItemStatus::AlreadyHarvested || Covered()) {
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
