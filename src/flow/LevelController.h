// LevelController: builds the level for the record's level index under a root object named
// after it, rebuilds on every level change, and one frame later silences the sounds and
// announces onLevelLoaded.
//
// Past the end of the list the tutorial levels are dropped for the rest of the run and the
// index wraps over what is left (StartOver) or a level is drawn at random (Random). The
// StartOver mapping subtracts every tutorial removed so far, which is what makes an index map
// to the same level whether or not the run already wrapped once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "flow/LevelData.h"
#include "flow/LevelObject.h"
#include "flow/LevelOrder.h"
#include "flow/LoadTypes.h"
#include "platform/engine.h"
#include "platform/event.h"

namespace gf {

class GameController;

class LevelController : public Singleton<LevelController> {
  public:
    static constexpr const char* kTypeName = "LevelController";

    // Authored settings.
    std::shared_ptr<const gf::LevelOrder> LevelOrder;
    std::vector<std::shared_ptr<const LevelData>> levels;
    std::shared_ptr<const LevelData> testLevel;
    bool autoLoad = true;
    LoadType loadingType = LoadType::StartOver;
    int setCurrentLevelManual = 0;  // above 0: the one-based level to start at
    bool useLevelOrder = false;

    // A level was built and one frame has passed.
    Event onLevelLoaded;

    void Awake() override;
    void Start() override;

    // Listener of the game controller's level change: the next level and a restart alike.
    void LevelComplete(int levelIndex);

    const std::shared_ptr<const LevelData>& currentLevelData() const { return currentLevelData_; }
    GameObject* currentLevelObject() const { return currentLevelObject_.get(); }
    int tutorialLevelCount() const { return tutorialLevelCount_; }

    void SetLevels();
    void ClearPreviousLevel();
    void GetLevelToLoad(int levelIndex);
    void Load(std::shared_ptr<const LevelData> levelData);

  private:
    Routine LoadLevel(std::shared_ptr<const LevelData> levelData);
    void LevelInit(const LevelData& levelData);
    int RemoveTutorialLevels();

    Ref<GameController> gameController;
    std::shared_ptr<const LevelData> currentLevelData_;
    Ref<GameObject> currentLevelObject_;
    int tutorialLevelCount_ = 0;
};

}  // namespace gf
