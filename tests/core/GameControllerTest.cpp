/*
 * Drives a GameController inside a real Scene and checks its state changes, money, levels and save
 * points. The fixture makes the controller from a template, records its events by name in order,
 * and gives the save file a temporary data folder. Time passes only when a test steps the scene,
 * so start-up and timed saves happen at known frames. Many tests remove the save file or load it
 * back to see what was written and when. Table tests build a new scene for each case, while the
 * data folder stays the same for the whole test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/SaveLoadController.h"
#include "platform/application.h"
#include "platform/log.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// Frames of a 60 Hz screen for this many seconds of real time.
void PlayFor(Scene& scene, double seconds) {
    // Measured on the unscaled clock, so the time scale does not change how long this plays. The
    // small tolerance in the loop keeps rounding in the summed frame times from adding an extra
    // frame.
    const double until = scene.unscaledTime() + seconds;
    while (scene.unscaledTime() < until - 1e-6) scene.Step(1.0f / 60);
}

class GameControllerTest : public ::testing::Test {
  protected:
    // Authored values are set in the template, before Awake loads the record.
    GameController* Make(std::function<void(GameController&)> author = {}) {
        // With no author callback the component keeps its defaults, and the game then starts by
        // itself during the first steps of the scene.
        auto tmpl = MakeTemplate("GameController", [author](GameObject& go) {
            auto* gc = go.AddComponent<GameController>();
            if (author) author(*gc);
        });
        return scene->Instantiate(*tmpl)->GetComponent<GameController>();
    }
    // For tests that call StartGame themselves or need no running game; stepping the scene does
    // not start it.
    GameController* MakeIdle() {
        return Make([](GameController& gc) { gc.autoStart = false; });
    }

    // Counts every event of the controller into `events`, in the order they fire.
    void Record(GameController& gc) {
        // The listeners append to the fixture's own list, so a test that calls this after its
        // setup sees only the events that follow.
        gc.onStart.AddListener([this] { events.push_back("start"); });
        gc.onComplete.AddListener([this] { events.push_back("complete"); });
        gc.onFail.AddListener([this] { events.push_back("fail"); });
        gc.onRestart.AddListener([this] { events.push_back("restart"); });
        gc.onPause.AddListener([this] { events.push_back("pause"); });
        gc.onContinue.AddListener([this] { events.push_back("continue"); });
        gc.onMoneyChanged.AddListener([this] { events.push_back("money"); });
        gc.onLevelChanged.AddListener(
            [this](int level) { events.push_back("level " + std::to_string(level)); });
    }

    // Declared before the scene and so destroyed after it: unloading the scene can still save, and
    // the folder must be there for that.
    TempDataFolder dataFolder;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    std::vector<std::string> events;
};

TEST_F(GameControllerTest, FirstStartMakesAFreshStampedRecordAndStartsOnce) {
    GameController* gc = Make();
    GameData* data = gc->GetGameData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->money, 15);
    EXPECT_EQ(data->level, 0);
    EXPECT_EQ(data->AttemptCount, 1);
    EXPECT_EQ(data->version, Application::Version());
    // Recording begins after Make and still catches the start, because the game starts in a step
    // and not while the object is made. The second step shows that it does not start again.
    Record(*gc);
    scene->Step(0.02f);
    scene->Step(0.02f);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_TRUE(gc->isGameStarted);
}

TEST_F(GameControllerTest, StartListenersStillSeeTheGameNotStarted) {
    GameController* gc = MakeIdle();
    // Begins as true so that a listener that never ran would fail the test too. The flag is raised
    // only after the onStart listeners have returned.
    bool seen = true;
    gc->onStart.AddListener([&] { seen = gc->isGameStarted; });
    gc->StartGame();
    EXPECT_FALSE(seen);
    EXPECT_TRUE(gc->isGameStarted);
}

// One row of the transition table: `before` brings an idle controller into the state to test,
// `call` is the single transition under test, and the rest is what must be seen afterwards.
struct TransitionCase {
    const char* name;
    std::function<void(GameController&)> before;
    std::function<void(GameController&)> call;
    const char* error;  // nullptr: no line at all
    std::vector<std::string> events;
    bool started, paused;
};

TEST_F(GameControllerTest, WrongStateTransitionsLogTheirLineAndDoNothing) {
    auto start = [](GameController& gc) { gc.StartGame(); };
    auto startPaused = [](GameController& gc) {
        gc.StartGame();
        gc.PauseGame();
    };
    auto none = [](GameController&) {};
    const TransitionCase cases[] = {
        {"start twice", start, start, "Game is already started.", {}, true, false},
        {"pause before start",
         none,
         [](GameController& gc) { gc.PauseGame(); },
         "You can't pause the game before you start it.",
         {},
         false,
         false},
        {"pause twice",
         startPaused,
         [](GameController& gc) { gc.PauseGame(); },
         "Game is already paused.",
         {},
         true,
         true},
        {"continue before start",
         none,
         [](GameController& gc) { gc.ContinueGame(); },
         "You can't continue the game before you start it.",
         {},
         false,
         false},
        {"continue unpaused",
         start,
         [](GameController& gc) { gc.ContinueGame(); },
         "Game is not paused yet",
         {},
         true,
         false},
        {"complete idle",
         none,
         [](GameController& gc) { gc.CompleteGame(); },
         nullptr,
         {},
         false,
         false},
        {"lose idle", none, [](GameController& gc) { gc.LoseGame(); }, nullptr, {}, false, false},
        // The right transitions, for contrast.
        {"pause",
         start,
         [](GameController& gc) { gc.PauseGame(); },
         nullptr,
         {"pause"},
         true,
         true},
        {"continue",
         startPaused,
         [](GameController& gc) { gc.ContinueGame(); },
         nullptr,
         {"continue"},
         true,
         false},
        {"complete",
         start,
         [](GameController& gc) { gc.CompleteGame(); },
         nullptr,
         {"complete"},
         false,
         false},
        {"lose", start, [](GameController& gc) { gc.LoseGame(); }, nullptr, {"fail"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>();
        // Cleared once the old scene has been replaced, so nothing from the last case counts in
        // this one.
        events.clear();
        GameController* gc = MakeIdle();
        c.before(*gc);
        // Both the recorder and the log capture begin after `before` has run, so the events and
        // lines of the setup are not taken for those of the call.
        Record(*gc);
        ScopedLogCapture log;
        c.call(*gc);
        if (c.error) {
            // A refused transition must log exactly one line, whatever its level; the assert also
            // guards the indexing below.
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
            EXPECT_EQ(log.entries()[0].message, c.error);
        } else {
            // Only Error lines are counted here, so a line of another level does not fail the
            // case.
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(gc->isGameStarted, c.started);
        EXPECT_EQ(gc->isGamePaused, c.paused);
    }
}

TEST_F(GameControllerTest, SpendMoneyPaysExactlyWhatIsHeldButNotOneMore) {
    struct Case {
        int held, price;
        bool paid;
        int after;
    };
    // With 15 held, a price of 15 is paid and leaves 0, while 16 is refused, leaves 15 and fires
    // no money event.
    const Case cases[] = {{15, 15, true, 0}, {15, 16, false, 15}, {15, 4, true, 11}};
    for (const auto& c : cases) {
        scene = std::make_unique<Scene>();
        events.clear();
        GameController* gc = MakeIdle();
        // Writing to the record directly fires no event, so tests use it to set up a state without
        // announcing it.
        gc->GetGameData()->money = c.held;
        Record(*gc);
        EXPECT_EQ(gc->SpendMoney(c.price), c.paid) << c.price;
        EXPECT_EQ(gc->GetGameData()->money, c.after) << c.price;
        EXPECT_EQ(events, c.paid ? std::vector<std::string>{"money"} : std::vector<std::string>{})
            << c.price;
    }
}

TEST_F(GameControllerTest, AddMoneyOfANegativeAmountLowersMoneyAndStillAnnounces) {
    GameController* gc = MakeIdle();
    Record(*gc);
    gc->AddMoney(-20);
    // A new record holds 15, so adding -20 gives -5: the balance may go below zero and is not
    // clamped there.
    EXPECT_EQ(gc->GetGameData()->money, -5);
    EXPECT_EQ(events, std::vector<std::string>{"money"});
}

TEST_F(GameControllerTest, MoneySaturatesAtTheEdgesOfItsRangeInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    GameController* gc = MakeIdle();
    gc->GetGameData()->money = kMax - 5;
    // The exact sum would be 9,999,995 above the largest int, so the balance must stop at that
    // limit.
    gc->AddMoney(10000000);
    EXPECT_EQ(gc->GetGameData()->money, kMax);
    gc->AddSomeMoney();
    EXPECT_EQ(gc->GetGameData()->money, kMax);
    gc->GetGameData()->money = kMin + 5;
    gc->AddMoney(-10);
    EXPECT_EQ(gc->GetGameData()->money, kMin);
    // Spending a negative price from the top must not wrap either.
    gc->GetGameData()->money = kMax;
    // Taking away -1 would add one to a balance already at the top. The payment still succeeds,
    // since the price is not more than what is held.
    EXPECT_TRUE(gc->SpendMoney(-1));
    EXPECT_EQ(gc->GetGameData()->money, kMax);
}

// The top-up raises money from inside the money event; the nested call must see the new value.
TEST_F(GameControllerTest, AMoneyListenerMayAddMoneyAgain) {
    GameController* gc = MakeIdle();
    std::vector<int> seen;
    gc->onMoneyChanged.AddListener([&] {
        seen.push_back(gc->GetGameData()->money);
        // Paying 12 of 15 leaves 3, so the listener adds 7 and is called again from inside its own
        // call. That inner call sees 10 and adds nothing, which ends the recursion. A new balance
        // stored after the event, or a stale one written back, would break the values expected
        // below.
        if (gc->GetGameData()->money < 10) gc->AddMoney(10 - gc->GetGameData()->money);
    });
    EXPECT_TRUE(gc->SpendMoney(12));
    EXPECT_EQ(seen, (std::vector<int>{3, 10}));
    EXPECT_EQ(gc->GetGameData()->money, 10);
}

TEST_F(GameControllerTest, IncreaseLevelResetsAttemptsAnnouncesTheNewLevelAndStarts) {
    GameController* gc = Make();
    scene->Step(0.02f);
    // The level is completed first so that the game is not running when IncreaseLevel starts it
    // again; a running game would refuse with an error line, as the restart test below shows.
    gc->CompleteGame();
    // Set away from 1 so that the reset to 1 can be seen.
    gc->GetGameData()->AttemptCount = 4;
    Record(*gc);
    gc->IncreaseLevel();
    EXPECT_EQ(gc->GetLevel(), 1);
    EXPECT_EQ(gc->GetGameData()->AttemptCount, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"level 1", "start"}));
    EXPECT_TRUE(gc->isGameStarted);
}

TEST_F(GameControllerTest, RestartWhileRunningReloadsTheSameLevelThenComplainsAboutStarting) {
    GameController* gc = Make();
    scene->Step(0.02f);
    // Set directly, so restarting has a level other than 0 to announce. The restart must repeat
    // level 2 and not move on to 3.
    gc->GetGameData()->level = 2;
    Record(*gc);
    ScopedLogCapture log;
    // The game is still running, so the level and restart events fire and the attempt count goes
    // from 1 to 2, but the start that follows is refused with the error line checked below, and no
    // "start" event is recorded.
    gc->RestartLevel();
    EXPECT_EQ(events, (std::vector<std::string>{"level 2", "restart"}));
    EXPECT_EQ(gc->GetGameData()->AttemptCount, 2);
    EXPECT_EQ(gc->GetLevel(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Game is already started."));
}

TEST_F(GameControllerTest, LevelMoneyRepeatsTheLastAmountBeyondTheTable) {
    auto asset = std::make_shared<MoneyPerLevel>();
    asset->money = {100, 250, 400};
    GameController* gc = Make([&](GameController& c) {
        c.autoStart = false;
        c.moneyPerLevel = asset;
    });
    // Levels count from 0 into the table: level 2 takes the third and last amount, 400, and levels
    // 3 and 50 get the same.
    const std::pair<int, int> cases[] = {{0, 100}, {1, 250}, {2, 400}, {3, 400}, {50, 400}};
    for (auto [level, money] : cases) {
        gc->GetGameData()->level = level;
        EXPECT_EQ(gc->GetLevelMoney(), money) << level;
    }
}

// Which moments write the file: each case starts without a file and looks for one after.
TEST_F(GameControllerTest, SavePointsWriteTheFile) {
    // `act` is the one moment under test. `saves` says whether a file must exist afterwards, and
    // `money` is compared only when one does.
    struct Case {
        const char* name;
        bool autoSave;
        std::function<void(Scene&, GameController&)> act;
        bool saves;
        int money = 777;  // what the file holds afterwards (a new record starts over)
    };
    const Case cases[] = {
        {"pause", true, [](Scene& s, GameController&) { s.Pause(true); }, true},
        {"resume", true, [](Scene& s, GameController&) { s.Pause(false); }, true},
        {"quit", true, [](Scene& s, GameController&) { s.Quit(); }, true},
        {"controller destroyed", true,
         [](Scene& s, GameController& gc) {
             s.Destroy(&gc.gameObject());
             // The step gives the scene a frame in which to carry out the destruction before the
             // file is looked for.
             s.Step(0.02f);
         },
         true},
        {"increase level", true, [](Scene&, GameController& gc) { gc.IncreaseLevel(); }, true},
        {"pause without autosave", false, [](Scene& s, GameController&) { s.Pause(true); }, false},
        {"quit without autosave", false, [](Scene& s, GameController&) { s.Quit(); }, false},
        {"destroyed without autosave", false,
         [](Scene& s, GameController& gc) {
             s.Destroy(&gc.gameObject());
             s.Step(0.02f);
         },
         false},
        {"increase level without autosave", false,
         [](Scene&, GameController& gc) { gc.IncreaseLevel(); }, false},
        // A level's end and a new record save whatever autoSave says.
        {"complete without autosave", false,
         [](Scene&, GameController& gc) {
             // The game must be running for its end to save; the idle cases below show that
             // completing or losing without a start writes nothing.
             gc.StartGame();
             gc.CompleteGame();
         },
         true},
        {"lose without autosave", false,
         [](Scene&, GameController& gc) {
             gc.StartGame();
             gc.LoseGame();
         },
         true},
        {"new record without autosave", false,
         [](Scene&, GameController& gc) { gc.CreateNewGameData(); }, true, 15},
        {"complete when idle", true, [](Scene&, GameController& gc) { gc.CompleteGame(); }, false},
        {"lose when idle", true, [](Scene&, GameController& gc) { gc.LoseGame(); }, false},
        {"restart", true, [](Scene&, GameController& gc) { gc.RestartLevel(); }, false},
        {"money", true, [](Scene&, GameController& gc) { gc.AddMoney(5); }, false},
        {"a purchase", true, [](Scene&, GameController& gc) { gc.SaveAfterPurchase(); }, true},
        {"a purchase without autosave", false,
         [](Scene&, GameController& gc) { gc.SaveAfterPurchase(); }, false},
        {"an interval of play", true,
         [](Scene& s, GameController&) { PlayFor(s, GameController::kPlaySaveInterval); }, true},
        {"an interval of play at double speed", true,
         [](Scene& s, GameController&) {
             // PlayFor counts real time, so this is still a full interval on the unscaled clock
             // while game time runs twice as far.
             s.SetTimeScale(2);
             PlayFor(s, GameController::kPlaySaveInterval);
         },
         true},
        {"an interval of game time at double speed", true,
         [](Scene& s, GameController&) {
             s.SetTimeScale(2);
             PlayFor(s, GameController::kPlaySaveInterval / 2 - 1);
         },
         false},
        {"a little less than an interval", true,
         [](Scene& s, GameController&) { PlayFor(s, GameController::kPlaySaveInterval - 1); },
         false},
        {"an interval of play without autosave", false,
         [](Scene& s, GameController&) { PlayFor(s, GameController::kPlaySaveInterval); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>();
        GameController* gc = Make([&](GameController& g) {
            g.autoStart = false;
            g.autoSave = c.autoSave;
        });
        // A value that a new record does not have, so the file read back can be told from a fresh
        // record, which holds 15.
        gc->GetGameData()->money = 777;
        // The destroy cases remove the controller during `act`. The reference then tests as false,
        // where the plain pointer would still look usable.
        Ref<GameController> alive(gc);
        // Removed after Make and right before `act`, so a file found afterwards can only have been
        // written by `act`.
        std::filesystem::remove(SaveLoadController::SavePath());
        c.act(*scene, *gc);
        EXPECT_EQ(std::filesystem::exists(SaveLoadController::SavePath()), c.saves);
        if (c.saves) {
            // The record as it was at that moment, not an earlier one.
            std::shared_ptr<GameData> saved = SaveLoadController::LoadData();
            // Stops here if the file exists but cannot be loaded, before the record is used.
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(saved->money, c.money);
        }
        // So unloading this scene writes nothing into the next case.
        if (alive) alive->autoSave = false;
    }
}

// During play the record is saved an interval of real time after the last save, whichever
// save point that was: a crash loses at most an interval, and saves never come closer together
// for it.
TEST_F(GameControllerTest, PlayIsSavedAnIntervalAfterTheLastSaveAndNoMoreOften) {
    GameController* gc = MakeIdle();
    // At triple speed a schedule counted in game time would save three times too often, so the
    // times expected below also prove that real time is used.
    scene->SetTimeScale(3);
    const double interval = GameController::kPlaySaveInterval;
    std::vector<double> saves;
    // Plays frame by frame and removes the file before each one, so a file present after a step
    // was written in that step, and its time is noted.
    auto playUntil = [&](double until) {
        while (scene->unscaledTime() < until - 1e-6) {
            std::filesystem::remove(SaveLoadController::SavePath());
            scene->Step(1.0f / 60);
            if (std::filesystem::exists(SaveLoadController::SavePath()))
                saves.push_back(scene->unscaledTime());
        }
    };
    playUntil(2 * interval + 10);
    gc->SaveAfterPurchase();  // a plot bought ten seconds after the last timed save
    saves.push_back(scene->unscaledTime());
    playUntil(3 * interval + 15);
    // The purchase moves the schedule: the next timed save comes a whole interval after it, at 3
    // intervals + 10 s and not at 3 intervals. Playing on to + 15 s leaves room to see it.
    const std::vector<double> expected = {interval, 2 * interval, 2 * interval + 10,
                                          3 * interval + 10};
    ASSERT_EQ(saves.size(), expected.size());
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s, since a save can only
    // fall on a frame.
    for (std::size_t i = 0; i < saves.size(); ++i) EXPECT_NEAR(saves[i], expected[i], 0.02) << i;
    // Turned off so that unloading the scene at the end of the test does not save again.
    gc->autoSave = false;
}

// A game killed at any moment loses at most five seconds of play: the file always holds the
// money of five seconds ago, even while a harvest comes every half second.
TEST_F(GameControllerTest, AKilledGameLosesAtMostFiveSecondsOfPlay) {
    GameController* gc = MakeIdle();
    std::vector<std::pair<double, int>> earned;  // (time, money then)
    int checks = 0;
    // Twenty seconds of frames. Harvests stop at 15 s, which leaves a quiet stretch at the end for
    // the last check.
    for (int frame = 1; frame <= 20 * 60; ++frame) {
        const double t = scene->unscaledTime();
        if (frame % 30 == 0 && t < 15) gc->AddMoney(1);
        // Noted before the step, so each entry pairs the time at the start of the frame with the
        // money held then, this frame's harvest included.
        earned.emplace_back(t, gc->GetGameData()->money);
        scene->Step(1.0f / 60);
        // Looks at the file four times a second, and only once five seconds have passed, since
        // before that there is no earlier amount to compare with.
        if (frame % 15 != 0 || t < 5) continue;
        // No file yet is the record the game started with.
        const auto saved = SaveLoadController::LoadData();
        const int onDisk = saved ? saved->money : earned.front().second;
        int due = 0;  // the money five seconds ago
        // The entries are in order of time, so the last one that matches is the latest at least
        // five seconds old. At t = 10 that is the money held at about 5 s.
        for (const auto& [when, money] : earned)
            if (when <= t - SaveSchedule::kMostUnsaved) due = money;
        // More than the due amount is fine, as the file may be newer; less would mean that more
        // than five seconds of play could be lost.
        EXPECT_GE(onDisk, due) << "at " << t << " s";
        ++checks;
    }
    // Makes sure the loop did compare something: from 5 s to 20 s at four checks a second there
    // are about 60.
    EXPECT_GT(checks, 50);
    // And once the harvests stop, all of it is saved within a second.
    EXPECT_EQ(SaveLoadController::LoadData()->money, gc->GetGameData()->money);
    gc->autoSave = false;
}

TEST_F(GameControllerTest, PauseAndResumeEachWriteTheFile) {
    GameController* gc = MakeIdle();
    gc->GetGameData()->money = 101;
    scene->Pause(true);
    ASSERT_NE(SaveLoadController::LoadData(), nullptr);
    EXPECT_EQ(SaveLoadController::LoadData()->money, 101);
    // Changed between the two calls, so the second file has to come from the resume and not be
    // left over from the pause.
    gc->GetGameData()->money = 102;
    scene->Pause(false);
    ASSERT_NE(SaveLoadController::LoadData(), nullptr);
    EXPECT_EQ(SaveLoadController::LoadData()->money, 102);
}

TEST_F(GameControllerTest, ClearSaveDataRemovesTheFileButKeepsTheRecord) {
    GameController* gc = MakeIdle();
    gc->GetGameData()->money = 55;
    // Writes the file first, so that there is one to remove.
    scene->Pause(true);
    gc->ClearSaveData();
    EXPECT_FALSE(std::filesystem::exists(SaveLoadController::SavePath()));
    EXPECT_EQ(gc->GetGameData()->money, 55);
    // The record in memory outlived the removal, so the next save point writes the file again.
    scene->Pause(false);
    EXPECT_TRUE(std::filesystem::exists(SaveLoadController::SavePath()));
}

TEST_F(GameControllerTest, IncreaseLevelSavesTheNewLevelBeforeAnnouncingIt) {
    GameController* gc = MakeIdle();
    // Stays at -1 if the listener never runs or finds no file. A save made only after the
    // announcement would leave it at -1 or at the old level, never at 1.
    int savedLevel = -1;
    gc->onLevelChanged.AddListener([&](int) {
        if (auto saved = SaveLoadController::LoadData()) savedLevel = saved->level;
    });
    gc->IncreaseLevel();
    EXPECT_EQ(savedLevel, 1);
}

TEST_F(GameControllerTest, ARestartedGameContinuesFromTheSavedRecord) {
    GameController* gc = MakeIdle();
    gc->AddMoney(30);
    gc->IncreaseLevel();
    scene.reset();  // unloading destroys the controller, a save point
    scene = std::make_unique<Scene>();
    GameController* again = MakeIdle();
    // 15 from the new record and the 30 added make 45, read back from the file by a new
    // controller.
    EXPECT_EQ(again->GetGameData()->money, 45);
    EXPECT_EQ(again->GetLevel(), 1);
}

TEST_F(GameControllerTest, ASavedLevelOutOfRangeIsBroughtBackWithOneErrorLine) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const struct {
        int32_t saved;
        int32_t played;
    } cases[] = {{kMax, kMax - 1}, {-1, 0}, {kMin, 0}, {kMax - 1, kMax - 1}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        GameData d;
        d.level = c.saved;
        d.version = Application::Version();
        scene.reset();  // the last case's controller saves as it goes
        SaveLoadController::SaveData(d);
        scene = std::make_unique<Scene>();
        // Opened before the controller is made, because the error line is written while the saved
        // record is loaded.
        ScopedLogCapture log;
        GameController* gc = MakeIdle();
        EXPECT_EQ(gc->GetLevel(), c.played);
        EXPECT_EQ(log.Count(LogLevel::Error), c.saved == c.played ? 0 : 1);
        // The level after it, and its report, still fit the counter.
        gc->IncreaseLevel();
        EXPECT_EQ(gc->GetLevel(), std::min(c.played + 1, GameController::kMaxLevel));
        EXPECT_LT(gc->GetLevel(), kMax);
    }
}

TEST_F(GameControllerTest, CreateNewGameDataReplacesTheRecordAndSavesItAtOnce) {
    // With autoSave off, the file read at the end can only come from CreateNewGameData itself.
    GameController* gc = Make([](GameController& g) {
        g.autoStart = false;
        g.autoSave = false;
    });
    GameData* old = gc->GetGameData();
    old->money = 900;
    old->level = 3;
    gc->CreateNewGameData();
    // Fetched again because the controller now holds another record object; a pointer taken before
    // the call must not be used for the new record.
    GameData* fresh = gc->GetGameData();
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->money, 15);
    EXPECT_EQ(fresh->level, 0);
    EXPECT_EQ(fresh->version, Application::Version());
    auto saved = SaveLoadController::LoadData();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->money, 15);
}

TEST_F(GameControllerTest, OldVersionsAreDiscardedOnlyWhenAskedTo) {
    struct Case {
        const char* name;
        // Empty stands for a file whose record carries no version, which clearing treats like a
        // different one.
        std::optional<std::string> fileVersion;
        bool clear;
        int money;
    };
    const Case cases[] = {
        {"other version, clearing", std::string("0.0.0-old"), true, 15},
        {"no version, clearing", std::nullopt, true, 15},
        {"same version, clearing", Application::Version(), true, 999},
        {"other version, keeping", std::string("0.0.0-old"), false, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old scene goes first, so a save made while it unloads cannot overwrite the file
        // prepared below.
        scene.reset();
        GameData file;
        file.money = 999;
        file.version = c.fileVersion;
        SaveLoadController::SaveData(file);
        scene = std::make_unique<Scene>();
        // The flag has to be set through the template, since the choice to keep or discard is made
        // while the record is loaded; set on the finished object it would come too late.
        GameController* gc = Make([&](GameController& g) {
            g.autoStart = false;
            g.clearDataForOldVersions = c.clear;
        });
        EXPECT_EQ(gc->GetGameData()->money, c.money);
        // A discarded record is replaced by one stamped with the running version. A kept record
        // keeps the version it was saved with, so loading alone does not restamp it.
        if (c.clear)
            EXPECT_EQ(gc->GetGameData()->version, Application::Version());
        else
            EXPECT_EQ(gc->GetGameData()->version, c.fileVersion);
    }
}

TEST_F(GameControllerTest, AReplacedOldRecordStaysInUseAfterTheNextSaveAndRestart) {
    GameData file;
    file.money = 999;
    file.version = "0.0.0-old";
    SaveLoadController::SaveData(file);
    // Used for both starts, so clearing is on the second time as well. A record saved without the
    // current version would then be thrown away again.
    auto author = [](GameController& g) {
        g.autoStart = false;
        g.clearDataForOldVersions = true;
    };
    GameController* gc = Make(author);
    // The old file is still there until the next save.
    ASSERT_NE(SaveLoadController::LoadData(), nullptr);
    EXPECT_EQ(SaveLoadController::LoadData()->money, 999);
    // Added to the 15 of the replacement record, not to the 999 still on disk, which gives the 40
    // expected at the end.
    gc->AddMoney(25);
    // Writes the replacement over the old file, this time with the current version.
    scene->Pause(true);
    scene.reset();
    scene = std::make_unique<Scene>();
    EXPECT_EQ(Make(author)->GetGameData()->money, 40);
}

// Calls the table directly, so it needs no scene or save file. An empty table gives 0 for any
// level asked here, and an index below 0 gives the first amount.
TEST(MoneyPerLevelTest, EmptyTableAndNegativeIndexStayInBounds) {
    MoneyPerLevel empty;
    EXPECT_EQ(empty.GetLevelMoney(0), 0);
    EXPECT_EQ(empty.GetLevelMoney(7), 0);
    MoneyPerLevel some;
    some.money = {5, 9};
    EXPECT_EQ(some.GetLevelMoney(-1), 5);
}

}  // namespace
}  // namespace gf
