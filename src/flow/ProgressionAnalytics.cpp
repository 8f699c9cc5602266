#include "flow/ProgressionAnalytics.h"

#include <memory>
#include <string>

#include "core/GameController.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/platform.h"

namespace gf {
namespace {

std::string ProgressionName(int levelNumber) {
    return "Level " + std::to_string(levelNumber);
}

// A record read from an older file may hold no list; without one a level would be reported
// again on every start, so the list is made on first use.
NetList<int32_t>& EventList(std::shared_ptr<NetList<int32_t>>& list) {
    if (!list) list = std::make_shared<NetList<int32_t>>();
    return *list;
}

}  // namespace

void ProgressionAnalytics::Start() {
    AnalyticsBackend& analytics = *scene().platform().analytics;
    analytics.Initialize();
    analytics.SetBuildVersion(Application::Version());
    analytics.StartSession();

    gameController = GameController::Request();
    if (!gameController) return;
    gameController->onStart.AddListener(life(), [this] { LevelStart(RecordLevel()); });
    gameController->onComplete.AddListener(life(), [this] { LevelComplete(RecordLevel()); });
    gameController->onFail.AddListener(life(), [this] { LevelFail(RecordLevel()); });
    // A restart gives the level up, so it counts as a fail.
    gameController->onRestart.AddListener(life(), [this] { LevelFail(RecordLevel()); });
    // The game controller may have started its first level before this ran; that start was not
    // heard, so it is reported now (still only once per level).
    if (gameController->isGameStarted) LevelStart(RecordLevel());
}

void ProgressionAnalytics::OnApplicationQuit() {
    scene().platform().analytics->EndSession();
}

int ProgressionAnalytics::RecordLevel() const {
    return gameController ? gameController->GetGameData()->level : 0;
}

bool ProgressionAnalytics::HasGameController() const {
    if (gameController) return true;
    Log::Error("ProgressionAnalytics has no game controller to read the record from");
    return false;
}

bool ProgressionAnalytics::Muted() const {
    return muteInDebug && Application::IsDevelopmentBuild();
}

void ProgressionAnalytics::LevelStart(int levelIndex) {
    if (!HasGameController()) return;
    const int n = levelIndex + 1;
    auto& reported = EventList(gameController->GetGameData()->levelStartEventLevels);
    if (reported.Contains(n) || Muted()) return;
    scene().platform().analytics->NewProgressionEvent(ProgressionStatus::Start, ProgressionName(n));
    gameController->GetGameData()->AddLevelEvent(n, GameData::EventType::Start);
}

void ProgressionAnalytics::LevelComplete(int levelIndex) {
    if (!HasGameController()) return;
    const int n = levelIndex + 1;
    auto& reported = EventList(gameController->GetGameData()->levelEndEventLevels);
    if (reported.Contains(n) || Muted()) return;
    scene().platform().analytics->NewProgressionEvent(ProgressionStatus::Complete,
                                                      ProgressionName(n));
    gameController->GetGameData()->AddLevelEvent(n, GameData::EventType::End);
}

void ProgressionAnalytics::LevelFail(int levelIndex) {
    if (!HasGameController() || Muted()) return;
    const int n = levelIndex + 1;
    EventList(gameController->GetGameData()->levelFailEventLevels);
    scene().platform().analytics->NewProgressionEvent(ProgressionStatus::Fail, ProgressionName(n));
    gameController->GetGameData()->AddLevelEvent(n, GameData::EventType::Fail);
}

}  // namespace gf
