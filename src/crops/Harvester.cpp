/*
 * Makes a button an on/off switch whose single flag drives the scale, the outline tint and the
 * caption. Start must run before the first switch, because it records the resting scale and
 * caption colour that switching off returns to.
 */
#include "crops/Harvester.h"

#include "crops/ItemController.h"
#include "platform/tweens.h"

namespace gf {

namespace {
constexpr Color kHarvestTint{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

}  // namespace

void Harvester::Start() {
    _button = GetComponent<Button>();
    if (_button) _button->onClick.AddListener(life(), [this] { ToggleHarvest(); });
    _initialScale = transform().localScale();
    if (Text* caption = label.get()) labelColor_ = caption->color;
}

void Harvester::ToggleHarvest() {
    SetHarvestMode(!_harvestMode);
}

void Harvester::SetHarvestMode(bool mode) {
    _harvestMode = mode;
    Animate();
    // Only switching on reaches the catalogue; SelectItem calls back with false, so the two cannot
    // loop.
    if (mode && _itemController) _itemController->DeselectItem();
    if (outline) outline->color = mode ? kHarvestTint : Color::White();
    if (Text* caption = label.get()) {
        caption->text = mode ? labelOn : labelOff;
        caption->color = mode ? kHarvestTint : labelColor_;
    }
}

void Harvester::Animate() {
    Vector3 target = _harvestMode ? _initialScale * _scaleAnimationAmount : _initialScale;
    _animation.Kill();
    _animation = Tweens::Scale(transform(), target, _scaleAnimationDuration);
    if (outline) Tweens::Scale(outline->transform(), target, _scaleAnimationDuration);
}

}  // namespace gf
