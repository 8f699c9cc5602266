/*
 * Passes presses of the continue and restart buttons on to the UI controller, and makes both
 * pressable again whenever a level has loaded.
 */
#include "flow/UIButtonController.h"

#include "core/GameController.h"
#include "flow/LevelController.h"
#include "flow/UIController.h"

namespace gf {

void UIButtonController::Start() {
    gameController = GameController::Request();
    uiController = UIController::Request();
    if (continueButton) continueButton->onClick.AddListener(life(), [this] { ContinueButton(); });
    if (restartButton) restartButton->onClick.AddListener(life(), [this] { RestartLevel(); });
    if (LevelController* levels = LevelController::Instance()) {
        levels->onLevelLoaded.AddListener(life(), [this] {
            if (continueButton) continueButton->interactable = true;
            if (restartButton) restartButton->interactable = true;
        });
    }
}

void UIButtonController::ContinueButton() {
    if (uiController) uiController->IncreaseLevel();
    // With a fade set up, the call above returns while the screen is still darkening; a button
    // left pressable could start a second fade and run the level change twice.
    if (continueButton) continueButton->interactable = false;
}

void UIButtonController::RestartLevel() {
    if (uiController) uiController->RestartLevel();
    if (restartButton) restartButton->interactable = false;
}

}  // namespace gf
