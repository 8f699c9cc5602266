#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/SaveLoadController.h"
#include "flow/ProgressionAnalytics.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

std::vector<int> Entries(const std::shared_ptr<NetList<int32_t>>& list) {
    if (!list) return {};
    return std::vector<int>(list->begin(), list->end());
}

AnalyticsCall Progress(ProgressionStatus status, const char* progression) {
    return {AnalyticsCallKind::ProgressionEvent, status, progression};
}

class ProgressionAnalyticsTest : public ::testing::Test {
  protected:
    // One run of the application: a new scene whose game controller reads the save file the
    // last run wrote. The reporter comes first so its Start hears the controller's own first
    // level start.
    void Open(bool muteInDebug = false, std::function<void(GameData&)> beforeStart = {}) {
        scene.reset();
        scene = std::make_unique<Scene>(OnRecorder());
        auto tmpl = MakeTemplate("Game", [muteInDebug](GameObject& root) {
            root.AddComponent<ProgressionAnalytics>()->muteInDebug = muteInDebug;
            root.AddComponent<GameController>();
        });
        game = scene->Instantiate(*tmpl)->GetComponent<GameController>();
        if (beforeStart) beforeStart(*game->GetGameData());
        scene->Step(0.02f);
    }
    // Quitting ends the session and is a save point; the file is what the next run reads.
    void Quit() {
        scene->Quit();
        scene.reset();
        kept = SaveLoadController::LoadData();
        ASSERT_NE(kept, nullptr);
    }
    GameData& record() { return *game->GetGameData(); }

    TempDataFolder dataFolder;
    std::shared_ptr<NullAnalyticsBackend> analytics = std::make_shared<NullAnalyticsBackend>();
    Platform OnRecorder() const {
        Platform platform;
        platform.analytics = analytics;
        return platform;
    }
    std::unique_ptr<Scene> scene;
    std::shared_ptr<GameData> kept;
    GameController* game = nullptr;
};

TEST_F(ProgressionAnalyticsTest, StartsAndCompletionsAreReportedOncePerLevelAcrossRestarts) {
    const std::string version = Application::Version();
    const AnalyticsCall session[] = {{AnalyticsCallKind::Initialize},
                                     {AnalyticsCallKind::SetBuildVersion, {}, version},
                                     {AnalyticsCallKind::StartSession}};
    using S = ProgressionStatus;

    Open();  // level index 0 starts by itself
    game->CompleteGame();
    game->IncreaseLevel();  // index 1 starts
    game->LoseGame();
    game->RestartLevel();  // a fail again; the start of index 1 is not repeated
    Quit();
    std::vector<AnalyticsCall> expected(std::begin(session), std::end(session));
    for (const AnalyticsCall& c : {Progress(S::Start, "Level 1"), Progress(S::Complete, "Level 1"),
                                   Progress(S::Start, "Level 2"), Progress(S::Fail, "Level 2"),
                                   Progress(S::Fail, "Level 2")})
        expected.push_back(c);
    expected.push_back({AnalyticsCallKind::EndSession});
    EXPECT_EQ(analytics->calls(), expected);

    analytics->Clear();
    Open();  // the record says index 1: its start was reported in the last run
    game->CompleteGame();
    game->IncreaseLevel();  // index 2: new
    game->LoseGame();
    game->RestartLevel();
    game->CompleteGame();
    game->IncreaseLevel();  // index 3
    Quit();
    EXPECT_EQ(analytics->Progressions(S::Start), (std::vector<std::string>{"Level 3", "Level 4"}));
    EXPECT_EQ(analytics->Progressions(S::Complete),
              (std::vector<std::string>{"Level 2", "Level 3"}));
    EXPECT_EQ(analytics->Progressions(S::Fail), (std::vector<std::string>{"Level 3", "Level 3"}));

    analytics->Clear();
    Open();                // index 3 again after a restart of the application
    game->RestartLevel();  // while running: a fail, and the start stays unreported
    Quit();
    EXPECT_EQ(analytics->Progressions(S::Start), std::vector<std::string>{});
    EXPECT_EQ(analytics->Progressions(S::Fail), std::vector<std::string>{"Level 4"});

    EXPECT_EQ(Entries(kept->levelStartEventLevels), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Entries(kept->levelEndEventLevels), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Entries(kept->levelFailEventLevels), (std::vector<int>{2, 2, 3, 3, 4}));
}

// Made after the game controller, the reporter sets up after the first level has started.
TEST_F(ProgressionAnalyticsTest, AStartThatBeganBeforeTheReporterSetUpIsStillReportedOnce) {
    scene = std::make_unique<Scene>(OnRecorder());
    auto tmpl = MakeTemplate("Game", [](GameObject& root) {
        root.AddComponent<GameController>();
        root.AddComponent<ProgressionAnalytics>()->muteInDebug = false;
    });
    game = scene->Instantiate(*tmpl)->GetComponent<GameController>();
    scene->Step(0.02f);
    ASSERT_TRUE(game->isGameStarted);
    EXPECT_EQ(analytics->Progressions(ProgressionStatus::Start),
              std::vector<std::string>{"Level 1"});
    game->RestartLevel();
    EXPECT_EQ(analytics->Progressions(ProgressionStatus::Start).size(), 1u);
}

TEST_F(ProgressionAnalyticsTest, EveryLossIsReported) {
    Open();
    record().level = 2;
    for (int i = 0; i < 3; ++i) {
        game->LoseGame();
        game->StartGame();  // as the level-end screen's button would
    }
    EXPECT_EQ(analytics->Progressions(ProgressionStatus::Fail),
              (std::vector<std::string>{"Level 3", "Level 3", "Level 3"}));
    EXPECT_EQ(Entries(record().levelFailEventLevels), (std::vector<int>{3, 3, 3}));
}

// A record from an older file may come without the lists; the first report makes them, so a
// level is still reported only once.
TEST_F(ProgressionAnalyticsTest, ARecordWithoutListsStillReportsEachLevelOnce) {
    Open(false, [](GameData& old) {
        old.levelStartEventLevels.reset();
        old.levelEndEventLevels.reset();
        old.levelFailEventLevels.reset();
    });
    game->CompleteGame();
    game->RestartLevel();
    game->CompleteGame();
    EXPECT_EQ(analytics->Progressions(ProgressionStatus::Start),
              std::vector<std::string>{"Level 1"});
    EXPECT_EQ(analytics->Progressions(ProgressionStatus::Complete),
              std::vector<std::string>{"Level 1"});
    EXPECT_EQ(Entries(record().levelStartEventLevels), std::vector<int>{1});
    EXPECT_EQ(Entries(record().levelEndEventLevels), std::vector<int>{1});
    EXPECT_EQ(Entries(record().levelFailEventLevels), std::vector<int>{1});
}

TEST_F(ProgressionAnalyticsTest, MuteInDebugSilencesADevelopmentBuild) {
    Open(/*muteInDebug=*/true);
    game->LoseGame();
    game->RestartLevel();
    game->CompleteGame();
    const bool silent = Application::IsDevelopmentBuild();
    EXPECT_EQ(analytics->Count(AnalyticsCallKind::ProgressionEvent), silent ? 0 : 4);
    EXPECT_EQ(Entries(record().levelStartEventLevels).empty(), silent);
    EXPECT_EQ(Entries(record().levelFailEventLevels).empty(), silent);
    // The session is still opened: only the progression reports are held back.
    EXPECT_EQ(analytics->Count(AnalyticsCallKind::StartSession), 1);
}

}  // namespace
}  // namespace gf
