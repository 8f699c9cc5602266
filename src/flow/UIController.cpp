/*
 * Turns events from the game, level and input controllers into the showing and hiding of scene
 * objects. Start looks the controllers up and subscribes; from then on a level load shows the
 * in-game objects, a touch hides the prompts, and a completion or fail swaps in the end screen.
 * Leaving that screen goes through FadeThen to the game controller, and the level load that
 * follows brings the in-game objects back. Scene objects are tested before use, so a scene may
 * leave them unset.
 */
#include "flow/UIController.h"

#include "core/GameController.h"
#include "core/PriceText.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/InputController.h"
#include "feedback/SoundController.h"
#include "flow/LevelController.h"
#include "flow/StarController.h"
#include "platform/log.h"
#include "platform/tweens.h"

namespace gf {
namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// With no image set the event is not raised either, so listeners hear only of icons that were
// really painted.
void UIController::SetIcon(const Ref<Image>& icon, EventT<bool>& shown, bool on) {
    if (!icon) return;
    icon->color = on ? kIconOnColor : kIconOffColor;
    shown.Invoke(on);
}

void UIController::Start() {
    _inputController = InputController::Request();
    gameController = GameController::Request();
    levelController = LevelController::Request();
    _starController = StarController::Request();

    if (levelController) {
        levelController->onLevelLoaded.AddListener(life(), [this] { OnLevelLoaded(); });
        levelController->onLevelLoaded.AddListener(life(), [this] { SetMoneyText(); });
    }
    if (gameController) {
        gameController->onComplete.AddListener(life(), [this] { LevelComplete(); });
        gameController->onFail.AddListener(life(), [this] { OnFail(); });
        gameController->onMoneyChanged.AddListener(life(), [this] { SetMoneyText(); });
    }
    if (_inputController)
        _inputController->onTouchStarted.AddListener(life(), [this](Vector3 p) { FirstTouch(p); });
    // The money event tells only of later changes, so the counter is filled once here.
    SetMoneyText();
    StartCoroutine(SetHapticAndSoundIcons());
}

void UIController::SetMoneyText() {
    if (!moneyText || !gameController) return;
    moneyText->text = PriceText::GetText(gameController->GetGameData()->money);
}

// The listener stays subscribed, so this runs on every touch start; later touches hide what is
// already hidden until OnLevelLoaded shows the prompts again.
void UIController::FirstTouch(Vector3 /*position*/) {
    // Nothing else in the game takes the tap-to-play prompt away: the first touch does.
    SetShown(tapToPlay, false);
    SetShown(tutorialParent, false);
}

void UIController::ActivateTutorials(bool active) {
    SetShown(tutorialParent, active);
}

// Both screens are set on every call because OnLevelLoaded hides only their parent: after a win
// followed by a fail, the win screen would otherwise still be active beside the lose screen.
void UIController::ShowLevelEnd(bool won) {
    SetShown(inGameUIObjects, false);
    SetShown(levelEndUIObjects, true);
    SetShown(winScreen, won);
    SetShown(loseScreen, !won);
}

void UIController::LevelComplete() {
    ShowLevelEnd(true);
}

void UIController::OnFail() {
    ShowLevelEnd(false);
}

void UIController::OnLevelLoaded() {
    SetShown(inGameUIObjects, true);
    SetShown(levelEndUIObjects, false);
    SetShown(tapToPlay, true);
    SetShown(tutorialParent, true);
    if (_starController) _starController->ResetStars();
    // Each entry is hidden before it is matched, so a tutorial left from an earlier type goes
    // away. With no entry for tutorialType, all of them stay hidden.
    for (const Tutorials& entry : tutorials) {
        SetShown(entry.tutorialScene, false);
        if (entry.tutorial == tutorialType) SetShown(entry.tutorialScene, true);
    }
}

void UIController::FadeThen(void (GameController::*then)()) {
    if (!gameController) {
        Log::Error("UIController has no game controller to change the level");
        return;
    }
    if (!fadeOnComplete || !levelEndFadeImage) {
        ((*gameController).*then)();
        return;
    }
    // The callback runs kFadeDuration seconds later, when this component may be gone, so it
    // captures its own references instead of `this` and tests each again.
    Ref<GameController> controller = gameController;
    Ref<Image> image = levelEndFadeImage;
    Tweens::Fade(*levelEndFadeImage, 1, kFadeDuration).OnComplete([controller, image, then] {
        if (image) Tweens::Fade(*image, 0, kFadeDuration);
        if (controller) ((*controller).*then)();
    });
}

void UIController::IncreaseLevel() {
    FadeThen(&GameController::IncreaseLevel);
}

void UIController::RestartLevel() {
    FadeThen(&GameController::RestartLevel);
}

void UIController::ToggleSound() {
    SoundController* sound = SoundController::Instance();
    if (!sound) {
        Log::Error("UIController has no sound controller to toggle");
        return;
    }
    sound->MuteAudio();
    SetIcon(_soundImage, onSoundIconShown, !sound->mute);
}

// Only paints. If mute is true before the press, the icon is shown as on, which matches once
// ToggleHaptic has flipped the switch; called without that flip, it leaves the icon opposite to
// the state.
void UIController::MuteHaptic() {
    HapticFeedbackController* haptics = HapticFeedbackController::Request();
    if (!haptics) return;
    // Runs before the haptic controller's own toggle on the same press, so the state it reads
    // is the one about to be left.
    SetIcon(hapticImage, onHapticIconShown, haptics->mute);
}

void UIController::ToggleHaptic() {
    // The icon is painted from the state the press is about to leave, so it goes first and
    // the switch flips after: the icon then shows the new state, like the sound icon.
    MuteHaptic();
    if (HapticFeedbackController* haptics = HapticFeedbackController::Instance())
        haptics->MuteHaptic();
}

void UIController::SetStars(int count) {
    if (_starController) _starController->SetStars(count);
}

void UIController::SetBonusTutorial(bool active) {
    SetShown(_bonusTutorial, active);
}

// Waiting for the end of the frame lets components that start in the same frame settle their mute
// flags first. No press is under way here, so mute is negated, unlike in MuteHaptic.
Routine UIController::SetHapticAndSoundIcons() {
    co_await EndOfFrame{};
    if (SoundController* sound = SoundController::Instance())
        SetIcon(_soundImage, onSoundIconShown, !sound->mute);
    if (HapticFeedbackController* haptics = HapticFeedbackController::Instance())
        SetIcon(hapticImage, onHapticIconShown, !haptics->mute);
}

}  // namespace gf
