#include "core/GameController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/SaveLoadController.h"
#include "core/TimeController.h"
#include "core/WallClock.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace gf {

namespace {
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
}  // namespace

std::shared_ptr<GameData> GameController::MakeFreshGameData() {
    auto data = std::make_shared<GameData>();
    // Without this stamp the version stays unset and differs from the running one, so with
    // clearDataForOldVersions on, Awake would discard the record at the next load.
    data->version = Application::Version();
    return data;
}

void GameController::Awake() {
    Singleton::Awake();
    // The events are plain members and exist from construction; nothing to make here.
    std::shared_ptr<GameData> loaded = SaveLoadController::LoadData();
    if (!loaded) {
        gameData = MakeFreshGameData();
    } else if (clearDataForOldVersions && loaded->version != Application::Version()) {
        // The old file stays until the next save overwrites it.
        gameData = MakeFreshGameData();
    } else {
        gameData = std::move(loaded);
        // The extras go with the farm they were saved with; a fresh farm starts without them.
        if (std::shared_ptr<GameExtras> kept = SaveLoadController::LoadExtras())
            extras = std::move(kept);
    }
    // A file from elsewhere may hold any level; the level list and the reports need one that
    // is there.
    const int32_t highest = std::clamp(maxLevel, 0, kMaxLevel);
    if (gameData->level < 0 || gameData->level > highest) {
        const int32_t level = std::clamp(gameData->level, 0, highest);
        Log::Error("The saved level index " + std::to_string(gameData->level) +
                   " is out of range; playing level index " + std::to_string(level));
        gameData->level = level;
    }
}

void GameController::Start() {
    // Every Awake has run (the time scale is set) and the field brings its crops back only
    // frames from now, so they come back with the time away already on them.
    const double away = TimeAway::Counted(extras->lastSaveWallClock, WallClock::Now());
    const TimeController* time = TimeController::Instance();
    awayReport = TimeAway::Apply(*gameData, away, time ? time->TimeScale() : 1.0f);
    if (autoStart) StartGame();
}

void GameController::Update() {
    WallClock::Tick(Time::unscaledDeltaTime());
    // What the writer finished since the last frame is told here (a failed save is logged).
    Files::Poll();
    if (gameData && _saveSchedule.Due(*gameData, Time::unscaledDeltaTime())) {
        if (autoSave) {
            SaveGame();
        } else {
            _saveSchedule.Saved(*gameData);  // nothing is saved on a schedule without autoSave
        }
    }
}

void GameController::OnDestroy() {
    AutoSave();
}

void GameController::OnApplicationQuit() {
    AutoSave();
}

// Phones kill paused apps without warning, so both directions save.
void GameController::OnApplicationPause(bool /*paused*/) {
    AutoSave();
}

void GameController::StartGame() {
    if (isGameStarted) {
        Log::Error("Game is already started.");
        return;
    }
    // Listeners of onStart still see isGameStarted as false; the flag is set once they have
    // returned.
    onStart.Invoke();
    isGameStarted = true;
}

void GameController::CompleteGame() {
    if (!isGameStarted) return;
    onComplete.Invoke();
    SaveGame();
    // Cleared last, so listeners of onComplete and onBeforeSave still see a started game.
    // StartGame refuses to run until this is false.
    isGameStarted = false;
}

void GameController::LoseGame() {
    if (!isGameStarted) return;
    onFail.Invoke();
    SaveGame();
    isGameStarted = false;
}

void GameController::PauseGame() {
    if (!isGameStarted) {
        Log::Error("You can't pause the game before you start it.");
        return;
    }
    if (isGamePaused) {
        Log::Error("Game is already paused.");
        return;
    }
    // Set before the event, so listeners that read the flag already see the paused state.
    isGamePaused = true;
    onPause.Invoke();
}

void GameController::ContinueGame() {
    if (!isGameStarted) {
        Log::Error("You can't continue the game before you start it.");
        return;
    }
    if (!isGamePaused) {
        Log::Error("Game is not paused yet");
        return;
    }
    isGamePaused = false;
    onContinue.Invoke();
}

void GameController::AddMoney(int money) {
    // The sum is made in 64 bits, since a 32-bit one could overflow before the clamp: 2147483000 +
    // 1000 gives 2147484000, stored as 2147483647.
    gameData->money = ClampToInt32(static_cast<int64_t>(gameData->money) + money);
    onMoneyChanged.Invoke();
}

bool GameController::SpendMoney(int money) {
    // Spending the whole balance is allowed: with 15, a price of 15 leaves 0, while 16 is refused
    // with no change and no event.
    if (gameData->money < money) return false;
    gameData->money = ClampToInt32(static_cast<int64_t>(gameData->money) - money);
    onMoneyChanged.Invoke();
    return true;
}

int GameController::GetLevel() const {
    return gameData->level;
}

int GameController::GetLevelMoney() const {
    if (!moneyPerLevel) {
        Log::Error("There is no MoneyPerLevel asset on the GameController");
        return 0;
    }
    return moneyPerLevel->GetLevelMoney(GetLevel());
}

void GameController::IncreaseLevel() {
    onLeavingLevel.Invoke();
    gameData->AttemptCount = 1;
    gameData->level = std::min(ClampToInt32(static_cast<int64_t>(gameData->level) + 1),
                               std::clamp(maxLevel, 0, kMaxLevel));
    // A new farm starts with its level's money, in the record before the save.
    if (moneyPerLevel) AddMoney(moneyPerLevel->GetLevelMoney(gameData->level));
    AutoSave();
    onLevelChanged.Invoke(gameData->level);
    if (autoStart) StartGame();
}

void GameController::RestartLevel() {
    // Only the attempt count changes, and no save is made here; it reaches the disk at the next
    // save point.
    gameData->AttemptCount = ClampToInt32(static_cast<int64_t>(gameData->AttemptCount) + 1);
    onLevelChanged.Invoke(gameData->level);
    onRestart.Invoke();
    if (autoStart) StartGame();
}

void GameController::CreateNewGameData() {
    ClearSaveData();
    gameData = MakeFreshGameData();
    extras = std::make_shared<GameExtras>();
    SaveGame();
}

void GameController::ClearSaveData() {
    SaveLoadController::RemoveGameData();
}

void GameController::AddSomeMoney() {
    AddMoney(10000000);
}

void GameController::ReleaseSaves() {
    _savesHeld = false;
    if (_saveDue) SaveGame();
}

void GameController::DiscardSaves() {
    autoSave = false;
    _saveDue = false;
    _savesHeld = true;
}

void GameController::SaveGame() {
    if (_savesHeld) {
        _saveDue = true;
        return;
    }
    _saveDue = false;
    onBeforeSave.Invoke();
    if (!gameData) {
        Log::Error("There is no Game Data to save");
        return;
    }
    extras->lastSaveWallClock = WallClock::Now();
    SaveLoadController::Save(*gameData, *extras);
    // Whatever the save point, what it saved is no change any more, and the next save on the
    // backstop is a whole interval away.
    _saveSchedule.Saved(*gameData);
}

}  // namespace gf
