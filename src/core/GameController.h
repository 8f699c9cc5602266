// GameController: owner of the run's saved record, the only place money changes, the level
// counters and the started/paused state, and the save points that write the record.
//
// Everything here is read by nearly every other component during its Start, so the record and
// the events must exist once Awake has run. Money never wraps: AddMoney and SpendMoney clamp to
// the 32-bit range instead of letting a huge harvest turn the balance negative in the save.
#pragma once

#include <cstdint>
#include <memory>

#include "core/GameData.h"
#include "core/MoneyPerLevel.h"
#include "core/SaveSchedule.h"
#include "core/Singleton.h"
#include "platform/event.h"

namespace gf {

class GameController : public Singleton<GameController> {
  public:
    static constexpr const char* kTypeName = "GameController";
    // The highest level index: one more, its one-based number in the progression reports, still
    // fits the record's 32-bit counter.
    static constexpr int32_t kMaxLevel = INT32_MAX - 1;

    // Read by everyone, written only by this class.
    bool isGameStarted = false;
    bool isGamePaused = false;

    Event onStart;
    Event onComplete;
    Event onFail;
    Event onRestart;
    Event onPause;
    Event onContinue;
    IntEvent onLevelChanged;  // argument: the record's level
    Event onMoneyChanged;
    // Raised by IncreaseLevel before the record moves on, while the level is still shown: the
    // farm pays out its ripe crops and clears its field from the record, so the save that
    // follows already holds the next level with nothing of the last one on it.
    Event onLeavingLevel;
    // Raised at every save point just before the record is written, so state still in flight
    // (money on its way to the counter) can settle into the record first.
    Event onBeforeSave;

    // Authored settings.
    bool autoSave = true;
    bool autoStart = true;
    bool clearDataForOldVersions = false;
    // The highest level index the record may hold; a saved index above it plays this one.
    int32_t maxLevel = kMaxLevel;
    std::shared_ptr<const MoneyPerLevel> moneyPerLevel;

    // A session that ends without a pause or a quit (a crash, a killed browser tab) loses at
    // most SaveSchedule::kMostUnsaved seconds of play: a change to the record is saved soon
    // after it. With no change the record is still saved this long after the last save.
    static constexpr double kPlaySaveInterval = SaveSchedule::kBackstop;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

    void StartGame();
    void CompleteGame();
    void LoseGame();
    void PauseGame();
    void ContinueGame();

    void AddMoney(int money);
    bool SpendMoney(int money);

    int GetLevel() const;
    GameData* GetGameData() const { return gameData.get(); }
    // For a component that keeps the record it took at set-up: it stays valid (the old record)
    // when CreateNewGameData replaces it.
    std::shared_ptr<GameData> SharedGameData() const { return gameData; }
    int GetLevelMoney() const;

    void IncreaseLevel();
    void RestartLevel();

    // The save point after a purchase (a plot, an upgrade tier): what the player paid for is
    // on disk before anything can take it back. Like every automatic save point it honours
    // autoSave.
    void SaveAfterPurchase() { AutoSave(); }

    // A held game writes nothing: its save points only note that a save is due, and the
    // release writes that save once. A run that may yet be thrown away (a play script that can
    // still fail) holds its saves, so throwing it away leaves the file as it was found.
    void HoldSaves() { _savesHeld = true; }
    void ReleaseSaves();
    // The run is thrown away: nothing held is written, and no save point writes again.
    void DiscardSaves();

    virtual void CreateNewGameData();
    // Editor-only commands.
    void ClearSaveData();
    void AddSomeMoney();

  private:
    void SaveGame();
    void AutoSave() {
        if (autoSave) SaveGame();
    }
    static std::shared_ptr<GameData> MakeFreshGameData();

    std::shared_ptr<GameData> gameData;
    SaveSchedule _saveSchedule;
    bool _savesHeld = false;
    bool _saveDue = false;  // a save point came while the saves were held
};

}  // namespace gf
