/*
 * Passes upgrade announcements on to listeners and slides the menu panel between its two authored
 * heights.
 */
#include "upgrades/UpgradeController.h"

#include "platform/tweens.h"

namespace gf {

void UpgradeController::Start() {
    _gameController = GameController::Request();
}

void UpgradeController::RaiseUpgradeInitializatonEvent(GameObject* upgradeObject,
                                                       Type upgradeType) {
    // Stored before the event fires, because listeners read both through the getters. They keep
    // their values afterwards, until the next announcement.
    _upgradeObject = upgradeObject;
    _upgradeType = upgradeType;
    OnUpgradeInitialization.Invoke();
}

void UpgradeController::RaiseUpgradeEvent(GameObject* upgradeObject, Type upgradeType) {
    _upgradeObject = upgradeObject;
    _upgradeType = upgradeType;
    OnUpgrade.Invoke();
}

void UpgradeController::OpenUpgradeMenu() {
    if (_backdrop) _backdrop->SetActive(true);
    Animate(_openPosition);
}

void UpgradeController::CloseUpgradeMenu() {
    if (_backdrop) _backdrop->SetActive(false);
    Animate(_closePosition);
}

void UpgradeController::AddMoney() {
    if (GameController* gc = _gameController.get()) gc->AddMoney(3000);
}

void UpgradeController::Animate(float targetPos) {
    // The panel stays where the killed slide left it and the new one starts from there.
    Tweens::Kill(kMenuTweenId);
    RectTransform* menu = _upgradeMenu.get();
    if (!menu) return;
    // Speed based, so the third argument is a rate: 600 units at 1200 per second take half a
    // second, and a slide reversed midway takes less.
    Tweens::AnchorPosY(*menu, targetPos, _animationSpeed)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetId(kMenuTweenId);
}

}  // namespace gf
