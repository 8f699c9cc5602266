/*
 * Runs a parsed script against the scene, one command at a time and frame by frame. Play looks up
 * each command's screen point through the target callbacks, feeds mouse input for it, and lets
 * Step advance the scene so that the input is seen. Step is the one place where frames run, so the
 * frame count, the limit and the afterFrame hook are kept there. Its false result travels back
 * through Tap or the drag and wait loops and ends the play as FrameLimit, while a missing target
 * ends it as Failed with error_ filled.
 */
#include "script/ScriptPlayer.h"

#include <cmath>

#include "core/WallClock.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace gf {

namespace {
std::string CellText(GridPoint p) {
    return std::to_string(p.row) + "," + std::to_string(p.column);
}
}  // namespace

ScriptPlayer::ScriptPlayer(Scene& scene, ScriptTargets targets, float frameTime,
                           std::string fileName)
    : scene_(scene),
      targets_(std::move(targets)),
      frameTime_(frameTime),
      fileName_(std::move(fileName)) {}

// The limit is checked before the scene moves: with a limit of 10 the tenth call still runs a
// frame and returns true, and the eleventh returns false. A script that ends exactly on its last
// allowed frame therefore finishes normally. frames_ is not reset between plays, so the limit
// counts all frames this player has run.
bool ScriptPlayer::Step() {
    if (limit_ >= 0 && frames_ >= limit_) return false;
    scene_.Step(frameTime_);
    ++frames_;
    if (afterFrame && !afterFrame()) {
        // The frame just run still counts. Lowering the limit to it makes later calls in this play
        // stop before they touch the scene.
        limit_ = frames_;
        return false;
    }
    return true;
}

// Down in one frame, up in the next: a button clicks on release over itself, a cell reacts
// to the press.
bool ScriptPlayer::Tap(Vector2 point) {
    // Move and press go in before the same frame, so a tap costs two frames: this one and the
    // release.
    Input::FeedMouseMove(point);
    Input::FeedMouseDown(0, point);
    if (!Step()) return false;
    Input::FeedMouseUp(0, point);
    return Step();
}

// Builds the text for error(), such as "FILE:7: no plot is on offer". It does not end the play by
// itself; the caller returns Outcome::Failed right after.
bool ScriptPlayer::Fail(const PlayCommand& command, const std::string& what) {
    error_ = fileName_ + ":" + std::to_string(command.line) + ": " + what;
    return false;
}

ScriptPlayer::Outcome ScriptPlayer::Play(const PlayScript& script, long long frameLimit) {
    limit_ = frameLimit;
    // A target is looked up only when its command is reached, so its point reflects the frames
    // that earlier commands have run.
    for (const PlayCommand& command : script.commands()) {
        bool ok = true;
        switch (command.kind) {
            case PlayCommandKind::Select: {
                auto p = targets_.catalogueEntry(command.name);
                if (!p) {
                    Fail(command, "the catalogue has no entry \"" + command.name + "\"");
                    return Outcome::Failed;
                }
                ok = Tap(*p);
                break;
            }
            case PlayCommandKind::HarvestTool: {
                auto p = targets_.harvestTool();
                if (!p) {
                    Fail(command, "there is no harvest tool on the screen");
                    return Outcome::Failed;
                }
                ok = Tap(*p);
                break;
            }
            case PlayCommandKind::BuyPlot: {
                auto p = targets_.plotOnOffer();
                if (!p) {
                    Fail(command, "no plot is on offer");
                    return Outcome::Failed;
                }
                ok = Tap(*p);
                break;
            }
            case PlayCommandKind::TapUi: {
                auto p = targets_.button(command.name);
                if (!p) {
                    Fail(command, "there is no button \"" + command.name + "\" on the screen");
                    return Outcome::Failed;
                }
                ok = Tap(*p);
                break;
            }
            case PlayCommandKind::PressCell: {
                GridPoint c = command.cells.front();
                auto p = targets_.cell(c.row, c.column);
                if (!p) {
                    Fail(command, "the field has no cell " + CellText(c));
                    return Outcome::Failed;
                }
                ok = Tap(*p);
                break;
            }
            case PlayCommandKind::DragCells: {
                // Every cell on the path is resolved before the button goes down, so a missing
                // cell fails the command with no press left half done. The points then stay fixed
                // for the whole drag.
                std::vector<GridPoint> path = PlayScript::CellsAlong(command.cells);
                std::vector<Vector2> points;
                for (GridPoint c : path) {
                    auto p = targets_.cell(c.row, c.column);
                    if (!p) {
                        Fail(command, "the field has no cell " + CellText(c));
                        return Outcome::Failed;
                    }
                    points.push_back(*p);
                }
                Input::FeedMouseMove(points.front());
                Input::FeedMouseDown(0, points.front());
                ok = Step();
                // One frame per further point lets the scene see the pointer at each cell in turn.
                // A path of three cells takes four frames: the press, two moves and the release.
                for (std::size_t i = 1; ok && i < points.size(); ++i) {
                    Input::FeedMouseMove(points[i]);
                    ok = Step();
                }
                if (ok) {
                    Input::FeedMouseUp(0, points.back());
                    ok = Step();
                }
                break;
            }
            case PlayCommandKind::Wait: {
                // Game time, so a faster game speed needs fewer frames. Counted in double: a
                // float sum stops growing once a frame is less than half its last digit
                // (past 524,288 s at 60 frames a second) and the wait would never end.
                double elapsed = 0;
                // The small slack keeps a sum that rounding left just short of the target from
                // costing an extra frame. A wait of 0 runs no frame.
                while (ok && elapsed + 1e-6 < command.seconds) {
                    ok = Step();
                    elapsed += scene_.deltaTime();
                }
                break;
            }
            // Moving the clock, pausing and resuming run no frame themselves; the scene meets the
            // change in the next command that steps.
            case PlayCommandKind::AdvanceClock:
                WallClock::Advance(command.seconds);
                break;
            case PlayCommandKind::Pause:
                scene_.Pause(true);
                break;
            case PlayCommandKind::Resume:
                scene_.Pause(false);
                break;
            case PlayCommandKind::Resize:
                // The next frame sees the new screen, as a window's resize event would.
                Screen::SetPixelSize(command.width, command.height);
                ok = Step();
                break;
            case PlayCommandKind::Quit:
                return Outcome::Quit;
        }
        if (!ok) return Outcome::FrameLimit;
    }
    return Outcome::Finished;
}

}  // namespace gf
