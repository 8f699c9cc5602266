/*
 * The run is a small state machine that Advance moves from settling through an optional script to
 * free play, never backwards. Start must come first, since the script phase uses the game it
 * loads. `frames_` counts the frames of every phase, so the frame limit covers settling and script
 * too. Once Stop records an end, Advance does nothing more; saving is left to the host's call to
 * Quit.
 */
#include "app/GameSession.h"

#include <algorithm>
#include <utility>

#include "assembly/SceneBuilder.h"
#include "core/GameController.h"
#include "core/SaveLoadController.h"
#include "script/SceneTargets.h"
#include "script/ScriptPlayer.h"

namespace gf {

GameSession::GameSession(GameContent content, Plan plan, Platform platform)
    : content_(std::move(content)), plan_(std::move(plan)), scene_(std::move(platform)) {}

GameSession::~GameSession() = default;

std::optional<std::string> GameSession::Claim() {
    return SaveLoadController::ClaimDataFolder();
}

void GameSession::Start() {
    for (const auto& command : plan_.devCommands)
        if (command == "clear-save") SceneBuilder::ClearSaveData();
    game_ = SceneBuilder::Load(scene_, content_);
    // Until the script has played through, the run may still be thrown away.
    if (plan_.script)
        if (GameController* controller = game_->game.get()) controller->HoldSaves();
}

void GameSession::ReleaseSaves() {
    if (GameController* controller = game_ ? game_->game.get() : nullptr)
        controller->ReleaseSaves();
}

// Returns false so that callers can record the end and leave Advance in one statement.
bool GameSession::Stop(End end) {
    end_ = end;
    return false;
}

// One frame through the host's hooks.
bool GameSession::Frame(FrameHooks& hooks, bool freePlay) {
    // A player who leaves here costs no frame; one who leaves at EndFrame has already had the
    // frame stepped and counted.
    if (!hooks.BeginFrame()) return Stop(End::Left);
    scene_.Step(freePlay ? hooks.FreePlayFrameTime() : FrameHooks::kFixedFrameTime);
    ++frames_;
    if (!hooks.EndFrame()) return Stop(End::Left);
    return true;
}

bool GameSession::PlayScript(FrameHooks& hooks) {
    if (!hooks.BeginFrame()) return Stop(End::Left);
    bool left = false;
    ScriptPlayer player(scene_, MakeSceneTargets(scene_, game_), FrameHooks::kFixedFrameTime,
                        plan_.scriptFile);
    player.afterFrame = [&] {
        // The first BeginFrame was called above, so each script frame closes itself and opens the
        // next. After EndFrame says the player has gone, BeginFrame is not called.
        left = !(hooks.EndFrame() && hooks.BeginFrame());
        return !left;
    };
    // A limit of 10 after 3 settling frames leaves the script 7. The floor of 0 keeps the result
    // apart from -1, which stands for no limit.
    const long long limit = plan_.frameLimit >= 0 ? std::max(0LL, plan_.frameLimit - frames_) : -1;
    const ScriptPlayer::Outcome outcome = player.Play(*plan_.script, limit);
    frames_ += player.framesRun();
    // Every outcome but failure keeps the run, even a player leaving midway, so the held saves may
    // go through.
    if (outcome != ScriptPlayer::Outcome::Failed) ReleaseSaves();
    switch (outcome) {
        case ScriptPlayer::Outcome::Failed:
            // A script that cannot go on is a bad script: the run ends without its last save.
            SceneBuilder::DiscardRun(*game_);
            error_ = player.error();
            return Stop(End::Failed);
        case ScriptPlayer::Outcome::Quit:
            return Stop(End::Quit);
        case ScriptPlayer::Outcome::Finished:
        case ScriptPlayer::Outcome::FrameLimit:
            break;
    }
    if (left) return Stop(End::Left);
    // A script stopped by the frame limit may pass this line; the next Advance then ends the run
    // through AtLimit.
    if (plan_.endWithScript) return Stop(End::FrameLimit);
    phase_ = Phase::FreePlay;
    hooks.FreePlayStarts();
    return true;
}

bool GameSession::Advance(FrameHooks& hooks) {
    if (end_ != End::Running) return false;
    if (phase_ == Phase::Settling) {
        // A limit of 2 ends settling after 2 frames, yet the commands and the script below still
        // get their turn.
        if (frames_ < kStartUpFrames && !AtLimit()) return Frame(hooks, false);
        // The phase changes in this same call, so the commands run once.
        for (const auto& command : plan_.devCommands)
            if (command != "clear-save") RunDevCommand(command);
        if (plan_.script) {
            phase_ = Phase::Script;
        } else {
            phase_ = Phase::FreePlay;
            hooks.FreePlayStarts();
        }
    }
    if (phase_ == Phase::Script) return PlayScript(hooks);
    if (AtLimit()) return Stop(End::FrameLimit);
    return Frame(hooks, true);
}

GameSession::End GameSession::Run(FrameHooks& hooks) {
    while (Advance(hooks)) {
    }
    return end_;
}

void GameSession::Quit() {
    scene_.Quit();
}

void GameSession::Pause(bool paused) {
    scene_.Pause(paused);
}

void GameSession::RunDevCommand(const std::string& command) {
    // Before Start there is no game, and the command is dropped.
    if (game_) SceneBuilder::RunDevCommand(*game_, command);
}

}  // namespace gf
