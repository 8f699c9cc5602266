// UIController: the screen-space interface of a level. It switches between the heads-up display
// and the win or lose screen, shows the level's tutorial, keeps the money counter current,
// colours the sound and haptic icons, shows the one-time bonus hint, and fades through black
// when the player leaves a level-end screen.
//
// The fade hands over to the game controller only when the screen is fully black, so the level
// is swapped out of sight; the fade back is not waited for.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class GameController;
class LevelController;
class StarController;
class InputController;

enum class TutorialType : std::int32_t { TapToPlay = 0, Swirl = 1, Joystick = 2, None = 3 };

struct Tutorials {
    TutorialType tutorial = TutorialType::TapToPlay;
    Ref<GameObject> tutorialScene;
};

class UIController : public Singleton<UIController> {
  public:
    static constexpr const char* kTypeName = "UIController";

    static constexpr Color kIconOnColor{1, 1, 1, 1};
    static constexpr Color kIconOffColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr float kFadeDuration = 1;  // seconds each way

    // Authored settings and scene objects.
    TutorialType tutorialType = TutorialType::TapToPlay;
    std::vector<Tutorials> tutorials;
    bool fadeOnComplete = true;
    Ref<GameObject> inGameUIObjects;
    Ref<GameObject> levelEndUIObjects;
    Ref<GameObject> winScreen;
    Ref<GameObject> loseScreen;
    Ref<GameObject> tapToPlay;
    Ref<Image> levelEndFadeImage;
    Ref<Text> moneyText;
    Ref<GameObject> tutorialParent;
    Ref<Image> hapticImage;
    Ref<Image> _soundImage;
    Ref<GameObject> _bonusTutorial;
    // The switches' icons were painted on (true) or off: what they show, for whatever else
    // draws the switch's state.
    EventT<bool> onSoundIconShown;
    EventT<bool> onHapticIconShown;

    void Start() override;

    void SetMoneyText();
    void FirstTouch(Vector3 position);
    void ActivateTutorials(bool active);
    void LevelComplete();
    void OnFail();
    void OnLevelLoaded();
    void IncreaseLevel();
    void RestartLevel();
    void ToggleSound();
    void MuteHaptic();
    // The haptic switch's press: paints the icon, then flips the switch.
    void ToggleHaptic();
    void SetStars(int count);
    void SetBonusTutorial(bool active);

  private:
    Routine SetHapticAndSoundIcons();
    void SetIcon(const Ref<Image>& icon, EventT<bool>& shown, bool on);
    // Fades to black, calls `then`, and fades back without waiting.
    void FadeThen(void (GameController::*then)());
    void ShowLevelEnd(bool won);

    Ref<GameController> gameController;
    Ref<LevelController> levelController;
    Ref<StarController> _starController;
    Ref<InputController> _inputController;
};

}  // namespace gf
