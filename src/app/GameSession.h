// One run of the game, the same for the headless runner, the window and the browser:
//
//   0. the desktop hosts claim the data folder first, before they open anything: one game to a
//      folder, from before its save is first read until the process ends;
//   1. "clear-save" acts on the file before the game reads it, so the run starts fresh;
//   2. the scene is built from the content;
//   3. settling frames: the level builds its field, the field offers the next plot at the end of
//      the frame after, and the saved crops are back a frame later;
//   4. the other developer commands, then the script, act on the settled game as a player's
//      finger would;
//   5. free play, until the frame limit or until the host's player leaves;
//   6. the host quits the session (the game saves on quit).
//
// The host drives it, one Advance() at a time, and does its own work around each frame
// through FrameHooks. A script plays through within one Advance, its frames still passing
// through the hooks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameHooks.h"
#include "assembly/GameScene.h"
#include "content/GameContent.h"
#include "platform/engine.h"
#include "platform/platform.h"
#include "script/PlayScript.h"

namespace gf {

class GameSession {
  public:
    static constexpr long long kStartUpFrames = 3;

    struct Plan {
        std::vector<std::string> devCommands;  // clear-save, add-money, burst
        std::optional<PlayScript> script;
        std::string scriptFile;      // for the script's error lines
        long long frameLimit = -1;   // frames in all; -1: no limit
        bool endWithScript = false;  // the run ends when the script does
    };

    enum class End {
        Running,
        FrameLimit,  // the limit is reached, or the script ended a run that ends with it
        Quit,        // the script quit
        Left,        // the host's player left (the window closed)
        Failed,      // the script could not go on; error() says why
    };

    // The scene runs on `platform`, the host's backends (null where the host has none).
    GameSession(GameContent content, Plan plan, Platform platform = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Step 0: the refusal's one line when another game holds the folder.
    std::optional<std::string> Claim();
    // Steps 1 and 2.
    void Start();
    // The next frame of the run, or the whole script; false once the run has ended.
    bool Advance(FrameHooks& hooks);
    // Every step to the end of the run.
    End Run(FrameHooks& hooks);

    // The run has ended (or the page goes): OnApplicationQuit, the game saves. A run with a
    // script writes nothing until the script has played through (the purchases and timed saves
    // on the way wait for it), and a failed run is not quit: it leaves the save as it found it.
    void Quit();
    void Pause(bool paused);
    void RunDevCommand(const std::string& command);

    End end() const { return end_; }
    const std::string& error() const { return error_; }
    long long framesRun() const { return frames_; }
    Scene& scene() { return scene_; }
    const GameScene& game() const { return *game_; }

  private:
    enum class Phase { Settling, Script, FreePlay };

    bool AtLimit() const { return plan_.frameLimit >= 0 && frames_ >= plan_.frameLimit; }
    bool Frame(FrameHooks& hooks, bool freePlay);
    bool PlayScript(FrameHooks& hooks);
    bool Stop(End end);
    void ReleaseSaves();

    GameContent content_;
    Plan plan_;
    Scene scene_;
    std::shared_ptr<GameScene> game_;
    Phase phase_ = Phase::Settling;
    End end_ = End::Running;
    long long frames_ = 0;
    std::string error_;
};

}  // namespace gf
