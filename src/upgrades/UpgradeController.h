// UpgradeController: where every upgrade row announces itself, and the sliding upgrade menu.
//
// The events carry no argument: a listener asks UpgradeType() and UpgradeObject() while the
// event runs to learn which upgrade spoke, and compares the type with the classes it knows
// (UpgradeType().Is<ExampleUpgrade>()), never by name.
#pragma once

#include "core/GameController.h"
#include "core/Singleton.h"
#include "platform/event.h"
#include "platform/type.h"
#include "platform/ui.h"

namespace gf {

class UpgradeController : public Singleton<UpgradeController> {
  public:
    static constexpr const char* kTypeName = "UpgradeController";

    Event OnUpgrade;                // a tier was bought
    Event OnUpgradeInitialization;  // each upgrade, after every level load

    // Authored.
    Ref<RectTransform> _upgradeMenu;
    float _openPosition = 0;    // the panel's anchored y when open
    float _closePosition = 0;   // and when closed
    float _animationSpeed = 0;  // anchored-position units per second
    // Shown while the menu is open: it dims the rest of the screen and a tap on it closes.
    Ref<GameObject> _backdrop;

    void Start() override;

    Type UpgradeType() const { return _upgradeType; }
    GameObject* UpgradeObject() const { return _upgradeObject.get(); }

    void RaiseUpgradeInitializatonEvent(GameObject* upgradeObject, Type upgradeType);
    void RaiseUpgradeEvent(GameObject* upgradeObject, Type upgradeType);

    void OpenUpgradeMenu();
    void CloseUpgradeMenu();

    // Editor-only command.
    void AddMoney();

    static constexpr const char* kMenuTweenId = "MenuAnimation";

  private:
    void Animate(float targetPos);

    Type _upgradeType;
    Ref<GameObject> _upgradeObject;
    Ref<GameController> _gameController;
};

}  // namespace gf
