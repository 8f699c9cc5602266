#include "crops/Harvester.h"

#include "crops/CropTweens.h"
#include "crops/ItemController.h"

namespace gf {

namespace {
constexpr Color kHarvestTint{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

Tween ScaleTo(Scene& scene, GameObject& object, Vector3 target, float duration) {
    Transform* t = &object.transform();
    return CropTweens::Of(scene)
        .To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, target,
            duration)
        .SetTarget(object.life());
}
}  // namespace

void Harvester::Start() {
    _button = GetComponent<Button>();
    if (_button) _button->onClick.AddListener(life(), [this] { ToggleHarvest(); });
    _initialScale = transform().localScale();
}

void Harvester::ToggleHarvest() {
    SetHarvestMode(!_harvestMode);
}

void Harvester::SetHarvestMode(bool mode) {
    _harvestMode = mode;
    Animate();
    if (mode && _itemController) _itemController->DeselectItem();
    if (outline) outline->color = mode ? kHarvestTint : Color::White();
}

void Harvester::Animate() {
    Vector3 target = _harvestMode ? _initialScale * _scaleAnimationAmount : _initialScale;
    _animation.Kill();
    _animation = ScaleTo(scene(), gameObject(), target, _scaleAnimationDuration);
    if (outline) ScaleTo(scene(), outline->gameObject(), target, _scaleAnimationDuration);
}

}  // namespace gf
