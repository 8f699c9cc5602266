// What a host does around each frame of a GameSession: the window polls its events and shows
// the frame, the browser fits its canvas and draws, the headless runner does nothing.
#pragma once

namespace gf {

class FrameHooks {
  public:
    // The frame time of the settling frames, of scripts and of headless play.
    static constexpr float kFixedFrameTime = 1.0f / 60.0f;

    virtual ~FrameHooks() = default;
    // Before a frame: events in, the screen's size. False once the player has gone.
    virtual bool BeginFrame() { return true; }
    // After a frame: draw, show, wait for the next. False once the player has gone.
    virtual bool EndFrame() { return true; }
    // Free play is about to begin (the clock of a real-time host starts here).
    virtual void FreePlayStarts() {}
    // The length of the coming free-play frame, asked after BeginFrame; the settling frames and
    // the script always run at the fixed frame time.
    virtual float FreePlayFrameTime() { return kFixedFrameTime; }
};

}  // namespace gf
