// Plays a headless script through the real pointer path: every command becomes mouse input
// at the screen point of its target (a cell through the main camera, a button through the
// canvas), so the game sees exactly what a player's finger would give it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "script/PlayScript.h"

namespace gf {

// Where things are on the screen right now; nothing when the target does not exist.
struct ScriptTargets {
    std::function<std::optional<Vector2>(int row, int column)> cell;
    std::function<std::optional<Vector2>(const std::string& kind)> catalogueEntry;
    std::function<std::optional<Vector2>()> harvestTool;
    std::function<std::optional<Vector2>()> plotOnOffer;
    std::function<std::optional<Vector2>(const std::string& name)> button;
};

class ScriptPlayer {
  public:
    enum class Outcome { Finished, Quit, FrameLimit, Failed };

    ScriptPlayer(Scene& scene, ScriptTargets targets, float frameTime, std::string fileName);

    // Plays every command, stepping the scene. `frameLimit` < 0 means no limit. On Failed,
    // error() holds one line "FILE:LINE: what went wrong".
    Outcome Play(const PlayScript& script, long long frameLimit);

    long long framesRun() const { return frames_; }

    // Runs after every frame (the window build draws and shows it there); returning false
    // ends the play as the frame limit does.
    std::function<bool()> afterFrame;
    const std::string& error() const { return error_; }

  private:
    bool Step();  // one frame; false once the frame limit is reached
    bool Tap(Vector2 point);
    bool Fail(const PlayCommand& command, const std::string& what);

    Scene& scene_;
    ScriptTargets targets_;
    float frameTime_;
    std::string fileName_;
    long long frames_ = 0;
    long long limit_ = -1;
    std::string error_;
};

}  // namespace gf
