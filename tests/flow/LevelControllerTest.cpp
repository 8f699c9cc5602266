/*
 * Runs a LevelController in a real scene and checks which level a record index leads to, both
 * inside the level list and past its end. Build creates the controllers, writes the index into the
 * record and takes two steps: the first builds the level, the second announces it. Each
 * announcement adds the level's name to `loaded`, which the tests compare with the order they
 * expect. Later changes go through the GameController, and each needs one more step before its
 * announcement arrives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/SaveLoadController.h"
#include "flow/LevelController.h"
#include "platform/log.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// The template name gets a suffix, so a level root found under the plain name must have taken it
// from levelName and not from the template. LevelObject sits on the template's own root, with a
// Ground child below it.
std::shared_ptr<const LevelData> MakeLevel(const std::string& name, bool tutorial = false) {
    auto level = std::make_shared<LevelData>();
    level->levelName = name;
    level->isTutorialLevel = tutorial;
    level->levelObject = MakeTemplate(name + " Template", [](GameObject& root) {
        root.AddComponent<LevelObject>();
        CreateGameObject("Ground", &root.transform());
    });
    return level;
}

// T1 and T2 are tutorials; past the end only A, B and C remain.
std::vector<std::shared_ptr<const LevelData>> TutorialsThenThree() {
    return {MakeLevel("T1", true), MakeLevel("T2", true), MakeLevel("A"), MakeLevel("B"),
            MakeLevel("C")};
}

class LevelControllerTest : public ::testing::Test {
  protected:
    // Builds the game controller and the level controller the way the scene does: authored
    // values first, then every Awake, then Start on the first step.
    void Build(std::function<void(LevelController&)> author, int recordLevel = 0) {
        auto tmpl = MakeTemplate("Controllers", [author](GameObject& root) {
            auto* gc = root.AddComponent<GameController>();
            gc->autoStart = false;
            gc->autoSave = false;
            auto* lc =
                CreateGameObject("Levels", &root.transform())->AddComponent<LevelController>();
            if (author) author(*lc);
        });
        GameObject* root = scene->Instantiate(*tmpl);
        game = root->GetComponent<GameController>();
        levels = root->GetComponentInChildren<LevelController>();
        // The index goes in after the Awakes and before the first step, because the first level is
        // chosen from the record during that step. With index 6 the first level built is B.
        game->GetGameData()->level = recordLevel;
        levels->onLevelLoaded.AddListener(
            [this] { loaded.push_back(levels->currentLevelData()->levelName); });
        scene->Step(0.02f);  // Start: the first level is built
        scene->Step(0.02f);  // one frame later: announced
    }

    // Advances through the game controller, as the continue button does, and lets the load
    // announce itself.
    void Next() {
        game->IncreaseLevel();
        scene->Step(0.02f);
    }

    // Declared before the scene and so destroyed after it: the folder still exists while the scene
    // is torn down.
    TempDataFolder dataFolder;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    GameController* game = nullptr;
    LevelController* levels = nullptr;
    std::vector<std::string> loaded;
};

// Sets up its own scene instead of calling Build, because Build takes both steps at once and would
// hide the frame between building and announcing.
TEST_F(LevelControllerTest, BuildsTheLevelUnderANamedRootAndAnnouncesItOneFrameLater) {
    auto tmpl = MakeTemplate("Controllers", [](GameObject& root) {
        root.AddComponent<GameController>()->autoStart = false;
        root.AddComponent<LevelController>()->levels = TutorialsThenThree();
    });
    GameObject* root = scene->Instantiate(*tmpl);
    auto* lc = root->GetComponent<LevelController>();
    int announced = 0;
    lc->onLevelLoaded.AddListener([&] { ++announced; });

    scene->Step(0.02f);
    GameObject* levelRoot = lc->currentLevelObject();
    ASSERT_NE(levelRoot, nullptr);
    EXPECT_EQ(levelRoot->name, "T1");
    // The named root is a wrapper: the template's copy is its one child, and that child carries
    // the LevelObject.
    ASSERT_EQ(levelRoot->transform().childCount(), 1);
    EXPECT_NE(levelRoot->transform().GetChild(0)->gameObject().GetComponent<LevelObject>(),
              nullptr);
    EXPECT_EQ(announced, 0);
    scene->Step(0.02f);
    EXPECT_EQ(announced, 1);
    scene->Step(0.02f);
    EXPECT_EQ(announced, 1);
}

// A run may begin at any index (the record's level when the game is opened); from there the
// player advances one level at a time. Where the run began must not change what an index shows.
class StartOverFromAnyIndex : public LevelControllerTest,
                              public ::testing::WithParamInterface<int> {};

// Past the end the index wraps over the levels that are not tutorials. The list holds five levels,
// two of them tutorials, so index 5 gives A, and index 12 is 7 past the end, 7 % 3 = 1, which
// gives B.
TEST_P(StartOverFromAnyIndex, EveryIndexPastTheEndMapsToTheSameLevel) {
    const int first = GetParam();
    Build([](LevelController& lc) { lc.levels = TutorialsThenThree(); }, first);
    for (int i = first; i < 12; ++i) Next();

    const std::vector<std::string> byIndex = {"T1", "T2", "A", "B", "C", "A", "B",
                                              "C",  "A",  "B", "C", "A", "B"};
    // One entry comes from Build and one from each Next, 1 + (12 - first). A start at 11 gives 2.
    ASSERT_EQ(loaded.size(), static_cast<std::size_t>(13 - first));
    for (int i = first; i <= 12; ++i)
        EXPECT_EQ(loaded[static_cast<std::size_t>(i - first)], byIndex[static_cast<std::size_t>(i)])
            << "index " << i;
    EXPECT_EQ(levels->tutorialLevelCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(RunBeganAt, StartOverFromAnyIndex,
                         ::testing::Values(0, 1, 2, 4, 5, 6, 7, 8, 11));

TEST_F(LevelControllerTest, RestartPastTheEndRebuildsTheSameLevelAsAFreshCopy) {
    Build([](LevelController& lc) { lc.levels = TutorialsThenThree(); }, 6);
    GameObject* before = levels->currentLevelObject();
    Ref<GameObject> beforeRef = before;
    game->RestartLevel();
    GameObject* after = levels->currentLevelObject();
    // Both roots still exist here, since the old one goes at the end of the frame, so different
    // addresses really mean different objects.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->name, "B");
    scene->Step(0.02f);
    EXPECT_FALSE(beforeRef);  // the old root went at the end of the frame
    game->RestartLevel();
    scene->Step(0.02f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "B", "B"}));
}

class RandomFromAnyIndex : public LevelControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomFromAnyIndex, PastTheEndDrawsOnlyNonTutorialLevelsAndMayRepeat) {
    const int first = GetParam();
    // A fixed seed for each start makes the draws the same in every run, so the checks for all
    // three names and for a repeat give a steady result.
    Random::InitState(1234u + static_cast<unsigned>(first));
    Build(
        [](LevelController& lc) {
            lc.levels = TutorialsThenThree();
            lc.loadingType = LoadType::Random;
        },
        first);
    for (int i = first; i < 60; ++i) Next();

    std::set<std::string> drawn;
    bool repeated = false;
    // Starts at the first index that was drawn: 5 for runs that began inside the list, 9 for the
    // run that began at 9. That leaves at least 52 draws for the checks below.
    for (int i = std::max(first, 5); i <= 60; ++i) {
        const std::string& name = loaded[static_cast<std::size_t>(i - first)];
        EXPECT_TRUE(name == "A" || name == "B" || name == "C") << "index " << i << ": " << name;
        drawn.insert(name);
        // The first draw is left out, because the entry before it is from the ordered part or does
        // not exist.
        if (i > std::max(first, 5) && name == loaded[static_cast<std::size_t>(i - first - 1)])
            repeated = true;
    }
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(repeated);
    // Before the end the list is walked in order.
    for (int i = first; i < 5; ++i)
        EXPECT_EQ(
            loaded[static_cast<std::size_t>(i - first)],
            (std::vector<std::string>{"T1", "T2", "A", "B", "C"})[static_cast<std::size_t>(i)]);
}

INSTANTIATE_TEST_SUITE_P(RunBeganAt, RandomFromAnyIndex, ::testing::Values(0, 3, 5, 9));

TEST_F(LevelControllerTest, ATestLevelIsLoadedForEveryIndex) {
    Build([](LevelController& lc) {
        lc.levels = TutorialsThenThree();
        lc.testLevel = MakeLevel("Sandbox");
    });
    Next();
    Next();
    game->RestartLevel();
    scene->Step(0.02f);
    // Four entries: the first load, two advances and one restart.
    EXPECT_EQ(loaded, (std::vector<std::string>(4, "Sandbox")));
}

// The order's levels replace the authored list, so Ignored does not show. Neither X nor Y is a
// tutorial, so index 2 wraps to (2 - 2) % 2 = 0, which is X.
TEST_F(LevelControllerTest, ALevelOrderFillsTheListAtCreation) {
    auto order = std::make_shared<LevelOrder>();
    order->levelOrder = {MakeLevel("X"), MakeLevel("Y")};
    Build([order](LevelController& lc) {
        lc.levels = {MakeLevel("Ignored")};
        lc.LevelOrder = order;
        lc.useLevelOrder = true;
    });
    Next();
    Next();
    EXPECT_EQ(loaded, (std::vector<std::string>{"X", "Y", "X"}));
}

// The authored number counts from 1: 3 becomes record level 2, which is A. It wins over the 0 that
// Build wrote to the record.
TEST_F(LevelControllerTest, AManualStartLevelIsWrittenToTheRecordAndSaved) {
    Build([](LevelController& lc) {
        lc.levels = TutorialsThenThree();
        lc.setCurrentLevelManual = 3;
    });
    EXPECT_EQ(game->GetGameData()->level, 2);
    EXPECT_EQ(loaded, std::vector<std::string>{"A"});
    game->autoSave = true;
    scene->Pause(true);  // a save point
    auto saved = SaveLoadController::LoadData();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->level, 2);
}

// Index 0 is not built here. Next moves the record to 1, and that change builds T2.
TEST_F(LevelControllerTest, WithoutAutoLoadNothingIsBuiltUntilTheLevelChanges) {
    Build([](LevelController& lc) {
        lc.levels = TutorialsThenThree();
        lc.autoLoad = false;
    });
    EXPECT_EQ(levels->currentLevelObject(), nullptr);
    EXPECT_TRUE(loaded.empty());
    Next();
    EXPECT_EQ(loaded, std::vector<std::string>{"T2"});
}

// Nothing to wrap over: a clear error instead of a division by zero, and no level.
TEST_F(LevelControllerTest, AListWithNothingLeftPastItsEndLoadsNothingAndSaysSo) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<const LevelData>> list;
    };
    // Build gets index 4, which is past the end of both lists; at index 0 or 1 the tutorials would
    // still load.
    const Case cases[] = {{"empty", {}},
                          {"tutorials only", {MakeLevel("T1", true), MakeLevel("T2", true)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.reset();  // the old scene goes first, so the new one is the current one
        scene = std::make_unique<Scene>();
        loaded.clear();
        // Made before Build to hear the error logged while the scene starts, and inside the loop
        // so that each case counts only its own.
        ScopedLogCapture log;
        Build([&c](LevelController& lc) { lc.levels = c.list; }, 4);
        EXPECT_EQ(levels->currentLevelObject(), nullptr);
        EXPECT_TRUE(loaded.empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

}  // namespace
}  // namespace gf
