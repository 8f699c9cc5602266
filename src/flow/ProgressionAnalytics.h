// ProgressionAnalytics: reports a session per run and the level starts, completions and fails
// to the analytics service.
//
// Starts and completions go out once per level over the whole life of the save: the levels
// already reported are kept in the record, so the guarantee holds across restarts only as far
// as the record was saved after the report. Fails are reported every time.
#pragma once

#include "core/Singleton.h"

namespace gf {

class GameController;

class ProgressionAnalytics : public Singleton<ProgressionAnalytics> {
  public:
    static constexpr const char* kTypeName = "ProgressionAnalytics";

    // Send nothing from a development build.
    bool muteInDebug = true;

    void Start() override;
    void OnApplicationQuit() override;

    void LevelStart(int levelIndex);
    void LevelComplete(int levelIndex);
    void LevelFail(int levelIndex);

  private:
    bool HasGameController() const;
    bool Muted() const;
    int RecordLevel() const;

    Ref<GameController> gameController;
};

}  // namespace gf
