/*
 * Each late update leaves the label blank without a crop or after its harvest, reading READY when
 * ripe, or counting down. Font sizes come first, from the cell's width on the screen.
 * `shownSeconds_` remembers what the text holds, so an unchanged time is not formatted again.
 */
#include "hud/GrowthLabel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/TimeText.h"
#include "crops/ItemObject.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace gf {

long long GrowthLabel::WholeSecondsLeft(float seconds) {
    // The small offset keeps float noise from adding a second: 5.00005 gives 5, while 5.2 gives 6.
    // The floor of 1 keeps an unripe crop from reading zero.
    return std::max(1LL, static_cast<long long>(std::ceil(seconds - 1e-4f)));
}

std::string GrowthLabel::TimeLeftText(float seconds) {
    return TimeText::GetText(WholeSecondsLeft(seconds));
}

void GrowthLabel::LateUpdate() {
    ItemObject* c = crop.get();
    Text* text = label.get();
    if (!text) return;
    if (!c || c->Status() == ItemStatus::AlreadyHarvested) {
        text->text.clear();
        // Matches neither READY's 0 nor a countdown, which starts at 1, so the next crop's text is
        // always written.
        shownSeconds_ = -1;
        return;
    }
    if (Camera* camera = Camera::main()) {
        const std::uint64_t view = camera->viewStamp();
        const Vector3 at = transform().position();
        if (sizedFor_.get() != camera || view != sizedView_ ||
            std::memcmp(&at, &sizedAt_, sizeof at) != 0) {
            sizedFor_ = Ref<Camera>(camera);
            sizedView_ = view;
            sizedAt_ = at;
            // The two points span 0.9 of a cell; 72 pixels between them give a font size of 72 /
            // 3.6 = 20.
            const Vector3 half{cellWidth * 0.45f, 0, 0};
            const float cell = std::fabs(camera->WorldToScreenPoint(at + half).x -
                                         camera->WorldToScreenPoint(at - half).x);
            // "READY" is a little over three and a half font sizes wide, an amount like "$125"
            // about two and a half.
            text->fontSize = std::clamp(cell / 3.6f, smallestFontSize, largestFontSize);
            if (c && c->_earningText)
                c->_earningText->fontSize =
                    std::clamp(cell / 2.5f, smallestFontSize, largestEarningSize);
        }
    }
    if (c->Status() == ItemStatus::ReadyForHarvest) {
        if (shownSeconds_ != 0) text->text = "READY";
        shownSeconds_ = 0;
        text->color = readyColor;
        return;
    }
    // Game seconds left, shown as the real seconds they take at the game's speed.
    const float scale = scene().timeScale() > 0 ? scene().timeScale() : 1;
    // At time scale 2, 10 game seconds left show as 5.
    const long long whole = WholeSecondsLeft((c->GrowingTime() - c->TimeElapsed()) / scale);
    if (whole != shownSeconds_) text->text = TimeText::GetText(whole);
    shownSeconds_ = whole;
    text->color = cookingColor;
}

}  // namespace gf
