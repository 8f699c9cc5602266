/*
 * Plays through level start, level end, fade and next load on a full set of screens, and checks
 * what would be seen: active objects, icon colours, money text and fade alpha. Build makes a new
 * data folder, scene and object tree, stores pointers to the components, and steps two frames so
 * that the first level is announced. A typical test then ends the level through the game
 * controller, clicks a button and runs one second for the fade. One more frame announces the next
 * level, and only then do the screens switch back. levelChanges collects the level change events,
 * so a double change would show there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/InputController.h"
#include "feedback/SoundController.h"
#include "flow/LevelController.h"
#include "flow/StarController.h"
#include "flow/UIButtonController.h"
#include "flow/UIController.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// Twenty of these frames make the one second in which the screen fades to black.
constexpr float kFrame = 0.05f;

std::shared_ptr<const LevelData> MakeLevel(const std::string& name) {
    auto level = std::make_shared<LevelData>();
    level->levelName = name;
    // The level object carries the level's name, which lets a test tell which level is loaded.
    level->levelObject =
        MakeTemplate(name, [](GameObject& root) { root.AddComponent<LevelObject>(); });
    return level;
}

// What a test may change on the screens before the scene wakes up.
struct Authoring {
    bool fadeOnComplete = true;
    TutorialType tutorialType = TutorialType::TapToPlay;
    // Build makes one scene object for each entry, in this order, so index i here matches
    // ui->tutorials[i]. A type may appear more than once.
    std::vector<TutorialType> tutorialScenes = {TutorialType::TapToPlay};
    bool audioMuted = false;
    bool hapticMuted = false;
};

// The whole screen set-up of a level: game and level controllers, the screens with every
// widget they drive, the level-end buttons, the star row, and the sound and haptic switches.
class UIControllerTest : public ::testing::Test {
  protected:
    void Build(const Authoring& a = {}) {
        scene.reset();  // the old scene goes first, so the new one is the current one
        // Removes the old folder before the next one is made. The assignment below alone would
        // create the new folder first and destroy the old one after it.
        dataFolder.reset();
        dataFolder = std::make_unique<TempDataFolder>();  // no save from an earlier case
        scene = std::make_unique<Scene>();
        levelChanges.clear();
        auto tmpl = MakeTemplate("Game", [this, a](GameObject& root) {
            Transform* r = &root.transform();
            game = root.AddComponent<GameController>();
            game->autoSave = false;
            levels = CreateGameObject("Levels", r)->AddComponent<LevelController>();
            levels->levels = {MakeLevel("One"), MakeLevel("Two"), MakeLevel("Three")};
            sound = CreateGameObject("Sound", r)->AddComponent<SoundController>();
            haptics = CreateGameObject("Haptics", r)->AddComponent<HapticFeedbackController>();
            CreateGameObject("Input", r)->AddComponent<InputController>();

            stars = CreateGameObject("Stars", r)->AddComponent<StarController>();
            // With no animation time the stars reach their final look within the single frame a
            // test steps after SetStars.
            stars->_animationDuration = 0;
            for (int i = 0; i < 3; ++i) {
                GameObject* go = CreateGameObject("Star", &stars->transform());
                auto* star = go->AddComponent<Star>();
                star->_fill = CreateGameObject("Fill", &go->transform());
                star->_outline = CreateGameObject("Outline", &go->transform());
                stars->_stars.emplace_back(star);
            }

            GameObject* canvas = CreateGameObject("Canvas", r);
            canvas->AddComponent<Canvas>();
            Transform* c = &canvas->transform();
            ui = canvas->AddComponent<UIController>();
            ui->fadeOnComplete = a.fadeOnComplete;
            ui->tutorialType = a.tutorialType;
            ui->inGameUIObjects = CreateGameObject("InGame", c);
            ui->levelEndUIObjects = CreateGameObject("LevelEnd", c);
            ui->winScreen = CreateGameObject("Win", &ui->levelEndUIObjects->transform());
            ui->loseScreen = CreateGameObject("Lose", &ui->levelEndUIObjects->transform());
            ui->tapToPlay = CreateGameObject("TapToPlay", c);
            ui->tutorialParent = CreateGameObject("Tutorials", c);
            for (TutorialType type : a.tutorialScenes)
                ui->tutorials.push_back(
                    {type, CreateGameObject("Tutorial", &ui->tutorialParent->transform())});
            ui->_bonusTutorial = CreateGameObject("BonusHint", c);
            // Starts hidden, so that SetBonusTutorial(true) has a change to make.
            ui->_bonusTutorial->SetActive(false);
            auto* fade = CreateGameObject("Fade", c)->AddComponent<Image>();
            // Fully transparent at the start; the test without a fade relies on the alpha still
            // being zero after the level has changed.
            fade->color = Color::Clear();
            ui->levelEndFadeImage = fade;
            ui->moneyText =
                CreateGameObject("Money", &ui->inGameUIObjects->transform())->AddComponent<Text>();
            ui->_soundImage = CreateGameObject("SoundIcon", c)->AddComponent<Image>();
            ui->hapticImage = CreateGameObject("HapticIcon", c)->AddComponent<Image>();

            buttons = canvas->AddComponent<UIButtonController>();
            buttons->continueButton =
                CreateGameObject("Continue", &ui->winScreen->transform())->AddComponent<Button>();
            buttons->restartButton =
                CreateGameObject("Restart", &ui->loseScreen->transform())->AddComponent<Button>();
        });
        scene->Instantiate(*tmpl);
        // The stored switches are set after the objects exist but before the first Step, in time
        // for the set-up that reads them.
        game->GetGameData()->audioMuted = a.audioMuted;
        game->GetGameData()->hapticMuted = a.hapticMuted;
        // Listens before the first level is built, yet the list is still empty after Build: the
        // first load does not count as a level change.
        game->onLevelChanged.AddListener([this](int level) { levelChanges.push_back(level); });
        scene->Step(kFrame);  // set-up: the first level is built
        scene->Step(kFrame);  // and announced
    }

    // Steps whole frames until `seconds` of game time have passed.
    void Run(float seconds) {
        // Adding 0.05 twenty times in floating point may land just under 1.0. The small allowance
        // keeps that from costing a twenty-first frame, which would already announce the next
        // level.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) scene->Step(kFrame);
    }

    // Looks at the object's own switch only; a screen can count as shown here while its parent is
    // hidden.
    bool Shown(const Ref<GameObject>& object) const { return object->activeSelf(); }
    float FadeAlpha() const { return ui->levelEndFadeImage->color.a; }

    std::unique_ptr<TempDataFolder> dataFolder;
    std::unique_ptr<Scene> scene;
    GameController* game = nullptr;
    LevelController* levels = nullptr;
    SoundController* sound = nullptr;
    HapticFeedbackController* haptics = nullptr;
    StarController* stars = nullptr;
    UIController* ui = nullptr;
    UIButtonController* buttons = nullptr;
    std::vector<int> levelChanges;
};

TEST_F(UIControllerTest, ALoadedLevelShowsThePlayingScreen) {
    Build();
    EXPECT_TRUE(Shown(ui->inGameUIObjects));
    EXPECT_FALSE(Shown(ui->levelEndUIObjects));
    EXPECT_TRUE(Shown(ui->tapToPlay));
    EXPECT_TRUE(Shown(ui->tutorialParent));
    EXPECT_EQ(ui->moneyText->text, "$15");
}

// The level-end screens by outcome, and back to playing once the next level has loaded.
TEST_F(UIControllerTest, TheLevelEndScreenFollowsTheOutcomeAndPlayingResumesAfterTheNextLoad) {
    struct Case {
        const char* outcome;
        bool won;
    };
    for (const Case c : {Case{"complete", true}, Case{"fail", false}}) {
        SCOPED_TRACE(c.outcome);
        Build();
        // Both calls switch the screens at once, so the checks below need no frame in between.
        c.won ? game->CompleteGame() : game->LoseGame();
        EXPECT_FALSE(Shown(ui->inGameUIObjects));
        EXPECT_TRUE(Shown(ui->levelEndUIObjects));
        EXPECT_EQ(Shown(ui->winScreen), c.won);
        EXPECT_EQ(Shown(ui->loseScreen), !c.won);

        (c.won ? buttons->continueButton : buttons->restartButton)->Click();
        Run(1.0f);            // black
        scene->Step(kFrame);  // the next level is announced
        EXPECT_TRUE(Shown(ui->inGameUIObjects));
        EXPECT_FALSE(Shown(ui->levelEndUIObjects));
    }
}

// A second press while the screen fades must not change the level twice; after the next level
// has loaded the button reacts again.
TEST_F(UIControllerTest, ASecondPressDuringTheFadeDoesNothing) {
    struct Case {
        const char* button;
        bool continues;
        int level, attempts;
    };
    // Continuing moves from level index 0 to 1 with the attempt count at 1. Restarting stays on
    // index 0 and raises the count to 2.
    for (const Case c : {Case{"continue", true, 1, 1}, Case{"restart", false, 0, 2}}) {
        SCOPED_TRACE(c.button);
        Build();
        c.continues ? game->CompleteGame() : game->LoseGame();
        Button& button = *(c.continues ? buttons->continueButton : buttons->restartButton);

        button.Click();
        EXPECT_FALSE(button.interactable);
        EXPECT_TRUE(button.gameObject().activeInHierarchy());  // disabled, still visible
        // Half of the fade: the screen is partly dark and the level has not changed yet.
        Run(0.5f);
        EXPECT_GT(FadeAlpha(), 0.3f);
        EXPECT_LT(FadeAlpha(), 1.0f);
        EXPECT_TRUE(levelChanges.empty());
        button.Click();
        Run(0.5f);
        // Fully black: the level changes now, once.
        EXPECT_FLOAT_EQ(FadeAlpha(), 1.0f);
        // A restart raises the event too, with the same index 0, so the list holds one entry in
        // both cases.
        EXPECT_EQ(levelChanges, std::vector<int>{c.level});
        EXPECT_EQ(game->GetGameData()->level, c.level);
        EXPECT_EQ(game->GetGameData()->AttemptCount, c.attempts);
        // Full black is not enough to bring the button back; it reacts again only once the new
        // level is announced.
        EXPECT_FALSE(button.interactable);

        scene->Step(kFrame);  // the new level is announced
        EXPECT_TRUE(buttons->continueButton->interactable);
        EXPECT_TRUE(buttons->restartButton->interactable);
        Run(1.0f);
        EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);  // faded back without being waited for
        EXPECT_EQ(levelChanges.size(), 1u);
        levelChanges.clear();
    }
}

TEST_F(UIControllerTest, WithoutTheFadeTheLevelChangesInTheFrameOfThePress) {
    Authoring a;
    a.fadeOnComplete = false;
    Build(a);
    game->CompleteGame();
    buttons->continueButton->Click();
    // No frame has been stepped since the click, so the level changed inside the press itself.
    EXPECT_EQ(levelChanges, std::vector<int>{1});
    EXPECT_EQ(levels->currentLevelObject()->name, "Two");
    EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
}

TEST_F(UIControllerTest, OnlyTheTutorialsOfTheLevelsTypeAreShown) {
    using T = TutorialType;
    struct Case {
        T type;
        std::vector<T> scenes;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {T::None, {T::TapToPlay, T::Swirl, T::Joystick}, {false, false, false}},
        {T::Swirl, {T::Swirl, T::Joystick, T::Swirl}, {true, false, true}},
        {T::Joystick, {T::TapToPlay, T::Joystick}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Authoring a;
        a.tutorialType = c.type;
        a.tutorialScenes = c.scenes;
        Build(a);
        // The parent is shown even for the type None, where every scene under it is hidden.
        EXPECT_TRUE(Shown(ui->tutorialParent));
        for (std::size_t i = 0; i < c.scenes.size(); ++i)
            EXPECT_EQ(Shown(ui->tutorials[i].tutorialScene), c.shown[i]) << "entry " << i;
        // A later load decides again from scratch.
        ui->tutorials[0].tutorialScene->SetActive(true);
        // Together with the line above this leaves the wrong state behind, the first scene on and
        // the parent off, and the next load has to correct both.
        ui->ActivateTutorials(false);
        // Restarting through the game controller skips the button's fade, so a single frame is
        // enough to announce the level.
        game->RestartLevel();
        scene->Step(kFrame);
        EXPECT_TRUE(Shown(ui->tutorialParent));
        EXPECT_EQ(Shown(ui->tutorials[0].tutorialScene), c.shown[0]);
    }
}

// The tutorial and the tap-to-play prompt go at the first touch and come back with the next
// level.
TEST_F(UIControllerTest, ATouchHidesTheTutorialUntilTheNextLoad) {
    // Makes the touches fed below the input that is read. The field is static, so it can be set
    // before Build creates the controller.
    InputController::platformInputPath = InputPath::Touch;
    Build();
    ASSERT_TRUE(Shown(ui->tutorialParent));
    ASSERT_TRUE(Shown(ui->tapToPlay));
    Input::FeedTouchDown(0, {100, 200});
    scene->Step(kFrame);
    EXPECT_FALSE(Shown(ui->tutorialParent));
    EXPECT_FALSE(Shown(ui->tapToPlay));
    // Lifts the finger and lets a frame pass, so that no touch is still down when the next level
    // comes up.
    Input::FeedTouchUp(0, {100, 200});
    scene->Step(kFrame);
    game->LoseGame();
    buttons->restartButton->Click();
    Run(1.0f);
    scene->Step(kFrame);
    EXPECT_TRUE(Shown(ui->tutorialParent));
    EXPECT_TRUE(Shown(ui->tapToPlay));
}

TEST_F(UIControllerTest, TheMoneyCounterShowsTheLastAmountOfAFrame) {
    Build();
    // The record starts with $15. Adding 985 and 500 and spending 1 leaves 1499, which the counter
    // writes as $1.5k, without a frame being stepped.
    game->AddMoney(985);
    game->AddMoney(500);
    EXPECT_TRUE(game->SpendMoney(1));
    EXPECT_EQ(ui->moneyText->text, "$1.5k");
}

TEST_F(UIControllerTest, TheIconsShowTheStoredSwitchesAfterTheFirstFrame) {
    struct Case {
        bool audioMuted, hapticMuted;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "audio " << c.audioMuted << " haptic " << c.hapticMuted);
        Authoring a;
        a.audioMuted = c.audioMuted;
        a.hapticMuted = c.hapticMuted;
        // The two frames Build steps are enough for the icons to take on the stored switches;
        // nothing is toggled here.
        Build(a);
        EXPECT_EQ(ui->_soundImage->color,
                  c.audioMuted ? UIController::kIconOffColor : UIController::kIconOnColor);
        EXPECT_EQ(ui->hapticImage->color,
                  c.hapticMuted ? UIController::kIconOffColor : UIController::kIconOnColor);
    }
}

TEST_F(UIControllerTest, ToggleSoundFlipsTheSwitchAndItsIcon) {
    Build();
    ui->ToggleSound();
    EXPECT_TRUE(sound->mute);
    EXPECT_TRUE(game->GetGameData()->audioMuted);
    EXPECT_EQ(ui->_soundImage->color, UIController::kIconOffColor);
    ui->ToggleSound();
    EXPECT_FALSE(sound->mute);
    EXPECT_EQ(ui->_soundImage->color, UIController::kIconOnColor);
}

// The haptic button's press paints the icon first and flips the haptic switch second, so the
// icon shows the state the press leads to, and says so to whatever draws the switch.
TEST_F(UIControllerTest, ToggleHapticPaintsTheStateItLeadsTo) {
    Build();
    std::vector<bool> shown;
    ui->onHapticIconShown.AddListener([&shown](bool on) { shown.push_back(on); });
    ui->ToggleHaptic();
    EXPECT_TRUE(haptics->mute);
    EXPECT_EQ(ui->hapticImage->color, UIController::kIconOffColor);
    ui->ToggleHaptic();
    EXPECT_FALSE(haptics->mute);
    EXPECT_EQ(ui->hapticImage->color, UIController::kIconOnColor);
    // The event carries true for haptics on, the reverse of mute: the first press switches them
    // off, the second on again.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(UIControllerTest, StarsAndTheBonusHintAreForwardedAndTheStarsClearAtTheNextLoad) {
    Build();
    game->CompleteGame();
    ui->SetStars(2);
    // SetStars(2) fills the first two stars and leaves the third with its outline only.
    scene->Step(kFrame);
    EXPECT_TRUE(stars->_stars[0]->_fill->activeSelf());
    EXPECT_TRUE(stars->_stars[1]->_fill->activeSelf());
    EXPECT_FALSE(stars->_stars[2]->_fill->activeSelf());
    EXPECT_TRUE(stars->_stars[2]->_outline->activeSelf());

    ui->SetBonusTutorial(true);
    EXPECT_TRUE(Shown(ui->_bonusTutorial));
    ui->SetBonusTutorial(false);
    EXPECT_FALSE(Shown(ui->_bonusTutorial));

    buttons->continueButton->Click();
    Run(1.0f);
    scene->Step(kFrame);
    // The next load clears the fills and the outlines alike, so the row is empty and not three
    // unearned stars.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(stars->_stars[static_cast<std::size_t>(i)]->_fill->activeSelf());
        EXPECT_FALSE(stars->_stars[static_cast<std::size_t>(i)]->_outline->activeSelf());
    }
}

}  // namespace
}  // namespace gf
