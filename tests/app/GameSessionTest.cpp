// The session every host drives: how its frames pass through the host's hooks, where the
// settling frames, the script and free play begin and end, and how a run ends.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "content/ContentReader.h"
#include "core/GameController.h"
#include "core/SaveLoadController.h"
#include "platform/ui.h"
#include "support/FileBytes.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// Writes what the session asked of it: B(egin), E(nd), S(free play starts), T(ime asked).
class RecordingHooks : public FrameHooks {
  public:
    bool BeginFrame() override {
        log += 'B';
        return true;
    }
    bool EndFrame() override {
        log += 'E';
        return --endsLeft != 0;
    }
    void FreePlayStarts() override { log += 'S'; }
    float FreePlayFrameTime() override {
        log += 'T';
        return 0.05f;
    }

    std::string log;
    int endsLeft = -1;  // the host's player leaves after this many frames; -1: never
};

std::string Repeat(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

struct SessionCase {
    const char* name;
    const char* script;  // "" for none
    long long frameLimit;
    bool endWithScript;
    int endsLeft;
    GameSession::End end;
    long long frames;
    std::string log;
};

class GameSessionTest : public ::testing::TestWithParam<SessionCase> {
  protected:
    void SetUp() override { Screen::SetSize(540, 960); }

    GameSession::Plan PlanFor(const SessionCase& c) {
        GameSession::Plan plan;
        plan.frameLimit = c.frameLimit;
        plan.endWithScript = c.endWithScript;
        if (*c.script) {
            std::string error;
            plan.script = PlayScript::Parse(c.script, "play.txt", error);
            EXPECT_TRUE(plan.script) << error;
            plan.scriptFile = "play.txt";
        }
        return plan;
    }

    TempDataFolder data_;
};

const std::string kSettle = "BEBEBE";

TEST_P(GameSessionTest, FramesPassThroughTheHooksInOrder) {
    const SessionCase& c = GetParam();
    GameSession session(ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json"),
                        PlanFor(c));
    session.Start();
    RecordingHooks hooks;
    hooks.endsLeft = c.endsLeft;
    EXPECT_EQ(session.Run(hooks), c.end) << session.error();
    EXPECT_EQ(session.framesRun(), c.frames);
    EXPECT_EQ(session.scene().frameCount(), c.frames);
    EXPECT_EQ(hooks.log, c.log);
    // An ended run stays ended.
    EXPECT_FALSE(session.Advance(hooks));
    EXPECT_EQ(hooks.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GameSessionTest,
    ::testing::Values(
        // Settling at the fixed frame time, then free play at the host's, to the limit.
        SessionCase{"FreePlayToTheLimit", "", 5, false, -1, GameSession::End::FrameLimit, 5,
                    kSettle + "S" + Repeat("BTE", 2)},
        // A limit inside the settling frames cuts them short; free play never starts.
        SessionCase{"LimitWhileSettling", "", 2, false, -1, GameSession::End::FrameLimit, 2,
                    "BEBES"},
        // The script's frames pass through the hooks too; its quit ends the run.
        SessionCase{"ScriptQuits", "wait 0.05\nquit\n", -1, false, -1, GameSession::End::Quit, 6,
                    kSettle + "B" + Repeat("EB", 3)},
        // The frame count holds for a script longer than it: cut off at exactly that frame.
        SessionCase{"LimitCutsALongerScript", "wait 10\n", 5, false, -1,
                    GameSession::End::FrameLimit, 5, kSettle + "B" + Repeat("EB", 2) + "S"},
        // A finished script hands over to free play.
        SessionCase{"ScriptThenFreePlay", "wait 0.05\n", 8, false, -1, GameSession::End::FrameLimit,
                    8, kSettle + "B" + Repeat("EB", 3) + "S" + Repeat("BTE", 2)},
        // Headless without a frame count: the run ends with the script.
        SessionCase{"EndsWithTheScript", "wait 0.05\n", -1, true, -1, GameSession::End::FrameLimit,
                    6, kSettle + "B" + Repeat("EB", 3)},
        // The player leaves mid-run (the window closes).
        SessionCase{"PlayerLeavesWhileSettling", "", -1, false, 2, GameSession::End::Left, 2,
                    "BEBE"},
        SessionCase{"PlayerLeavesDuringTheScript", "wait 1\n", -1, false, 5, GameSession::End::Left,
                    5, kSettle + "B" + "EB" + "E"},
        // A script that cannot go on fails the run where it stopped.
        SessionCase{"ScriptFails", "select Tofu\n", -1, false, -1, GameSession::End::Failed, 3,
                    kSettle + "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameSessionRunTest, AFailedRunSaysWhereAndStopsTheGameSaving) {
    TempDataFolder data;
    Screen::SetSize(540, 960);
    GameSession::Plan plan;
    std::string error;
    plan.script = PlayScript::Parse("select Patty\ndrag-cells 0,0\nselect Tofu\n", "p", error);
    plan.scriptFile = "play.txt";
    GameSession session(ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json"),
                        std::move(plan));
    session.Start();
    FrameHooks headless;
    ASSERT_EQ(session.Run(headless), GameSession::End::Failed);
    EXPECT_EQ(session.error(), "play.txt:3: the catalogue has no entry \"Tofu\"");
    EXPECT_FALSE(session.game().game->autoSave);
}

// A purchase saves at once and play saves every 30 s, but not while a script may still fail:
// a failed run leaves the file byte for byte as it was, and a script that plays through
// writes what it held back as soon as it ends.
TEST(GameSessionRunTest, AScriptWritesNothingUntilItHasPlayedThrough) {
    TempDataFolder data;
    Screen::SetSize(540, 960);
    const GameContent content = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    GameData rich;
    rich.money = content.grid.prices[1] + 100;
    SaveLoadController::SaveData(rich);
    const std::string before = ReadFileBytes(SaveLoadController::SavePath());
    ASSERT_FALSE(before.empty());

    for (const char* tail : {"wait 31\nselect Tofu\n", "wait 31\n"}) {
        SCOPED_TRACE(tail);
        const bool fails = std::string(tail).find("Tofu") != std::string::npos;
        GameSession::Plan plan;
        std::string error;
        plan.script = PlayScript::Parse(std::string("buy-plot\nwait 0.5\n") + tail, "p", error);
        ASSERT_TRUE(plan.script) << error;
        plan.scriptFile = "play.txt";
        {
            GameSession session(content, std::move(plan));
            session.Start();
            FrameHooks headless;
            for (int i = 0; i < GameSession::kStartUpFrames; ++i) session.Advance(headless);
            session.Advance(headless);  // the whole script
            ASSERT_EQ(session.end(), fails ? GameSession::End::Failed : GameSession::End::Running)
                << session.error();
            if (fails) {
                EXPECT_EQ(ReadFileBytes(SaveLoadController::SavePath()), before);
            } else {
                auto saved = SaveLoadController::LoadData();
                ASSERT_NE(saved, nullptr);
                EXPECT_EQ(saved->money, 100) << "the plot bought is on disk before the quit";
            }
        }
        // The failed session went without a save at its end as well.
        if (fails) {
            EXPECT_EQ(ReadFileBytes(SaveLoadController::SavePath()), before);
        }
    }
}

TEST(GameSessionRunTest, DeveloperCommandsActOnTheSettledGame) {
    TempDataFolder data;
    Screen::SetSize(540, 960);
    GameSession::Plan plan;
    plan.devCommands = {"add-money"};
    plan.frameLimit = 4;
    GameSession session(ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json"),
                        std::move(plan));
    session.Start();
    FrameHooks headless;
    const int before = [&] {
        for (int i = 0; i < GameSession::kStartUpFrames; ++i) session.Advance(headless);
        return session.game().game->GetGameData()->money;
    }();
    session.Advance(headless);  // the commands, then the first free frame
    EXPECT_EQ(session.game().game->GetGameData()->money, before + 10000000);
}

}  // namespace
}  // namespace gf
