// UIButtonController: the continue and restart buttons of the level-end screens. Each press
// disables its button until the next level has loaded, so a second press during the fade does
// nothing.
#pragma once

#include "core/Singleton.h"
#include "platform/ui.h"

namespace gf {

class GameController;
class UIController;

class UIButtonController : public Singleton<UIButtonController> {
  public:
    static constexpr const char* kTypeName = "UIButtonController";

    Ref<Button> continueButton;
    Ref<Button> restartButton;

    void Start() override;

    void ContinueButton();
    void RestartLevel();

  private:
    Ref<GameController> gameController;
    Ref<UIController> uiController;
};

}  // namespace gf
