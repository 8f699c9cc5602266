/*
 * Turns a level index into a built level: GetLevelToLoad picks the entry, Load refuses a missing
 * one, and the LoadLevel coroutine creates the root, fills it from the template and announces it a
 * frame later. Start subscribes to the game controller's level changes, so later levels arrive
 * through LevelComplete. The level list is shared state that shrinks when an index runs past its
 * end.
 */
#include "flow/LevelController.h"

#include <string>
#include <utility>

#include "core/GameController.h"
#include "feedback/SoundController.h"
#include "platform/log.h"

namespace gf {

void LevelController::Awake() {
    Singleton<LevelController>::Awake();
    if (useLevelOrder) SetLevels();
}

void LevelController::Start() {
    gameController = GameController::Request();
    if (!gameController) return;
    gameController->onLevelChanged.AddListener(life(), [this](int index) { LevelComplete(index); });

    GameData* data = gameController->GetGameData();
    // The setting counts from one and the record from zero, so 3 stores index 2, replacing the
    // saved level on each start.
    if (setCurrentLevelManual > 0) data->level = setCurrentLevelManual - 1;
    if (autoLoad) {
        ClearPreviousLevel();
        GetLevelToLoad(data->level);
    }
}

// Clearing must come first: LoadLevel overwrites currentLevelObject_ without destroying the old
// root. Code that calls GetLevelToLoad or Load directly has to clear as well.
void LevelController::LevelComplete(int levelIndex) {
    ClearPreviousLevel();
    GetLevelToLoad(levelIndex);
}

void LevelController::SetLevels() {
    // Emptied before the check, so a missing order leaves no levels and loading is refused unless
    // testLevel is set.
    levels.clear();
    if (!LevelOrder) {
        Log::Error("LevelController is told to use a level order but has none");
        return;
    }
    levels = LevelOrder->levelOrder;
}

void LevelController::ClearPreviousLevel() {
    if (!currentLevelObject_) return;
    scene().Destroy(currentLevelObject_.get());
    currentLevelObject_.reset();
    currentLevelData_.reset();
}

int LevelController::RemoveTutorialLevels() {
    int removed = 0;
    for (std::size_t i = 0; i < levels.size();) {
        // A missing entry is no tutorial; it stays and is refused when loaded.
        if (levels[i] && levels[i]->isTutorialLevel) {
            // The next entry slides into position i, so i advances only when nothing was erased.
            levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

void LevelController::GetLevelToLoad(int levelIndex) {
    // A test level wins over any index, even a negative one, and leaves the list untouched.
    if (testLevel) {
        Load(testLevel);
        return;
    }
    int i = levelIndex;
    if (i < 0) {
        Log::Error("LevelController cannot load level index " + std::to_string(levelIndex));
        return;
    }
    if (i >= static_cast<int>(levels.size())) {
        tutorialLevelCount_ += RemoveTutorialLevels();
        const int count = static_cast<int>(levels.size());
        // Nothing is left to wrap over: refuse instead of dividing by zero.
        if (count == 0) {
            Log::Error("LevelController has no level left to load for index " +
                       std::to_string(levelIndex));
            return;
        }
        // Five levels with two tutorials leave three, so index 5 gives (5 - 2) % 3 = 0. With five
        // removed and two left, index 2 gives -3 % 2 = -1, which the added count turns into 1.
        if (loadingType == LoadType::StartOver) {
            // Non-negative even if the index is below the tutorials already removed.
            i = ((i - tutorialLevelCount_) % count + count) % count;
        } else {
            i = Random::Range(0, count);
        }
    }
    Load(levels[static_cast<std::size_t>(i)]);
}

void LevelController::Load(std::shared_ptr<const LevelData> levelData) {
    if (!levelData) {
        Log::Error("LevelController was asked to load a missing level");
        return;
    }
    currentLevelData_ = levelData;
    StartCoroutine(LoadLevel(std::move(levelData)));
}

Routine LevelController::LoadLevel(std::shared_ptr<const LevelData> levelData) {
    currentLevelData_ = levelData;
    currentLevelObject_ = scene().CreateGameObject(levelData->levelName);
    LevelInit(*levelData);
    co_await NextFrame{};
    // Every level starts in silence, before anything that greets it makes a sound.
    if (SoundController* sound = SoundController::Instance()) sound->StopAllAudioSource();
    onLevelLoaded.Invoke();
}

// Without a template the root stays empty, yet LoadLevel carries on and still raises
// onLevelLoaded.
void LevelController::LevelInit(const LevelData& levelData) {
    if (!levelData.levelObject) {
        Log::Error("Level " + levelData.levelName + " has no level template");
        return;
    }
    scene().Instantiate(*levelData.levelObject, &currentLevelObject_->transform());
}

}  // namespace gf
