// The pace of a host that draws for a player: the full frame rate while anything moves, and
// while the player is at it; once the field has settled, a frame only when the scene's next
// change is due (a crop's label ticking, a hint going), and at least a few times a second for
// what no one declared. A phone left on the field then draws almost nothing; a touch wakes the
// host at once (the host's wait ends with the event).
#pragma once

namespace gf {

class IdlePace {
  public:
    // The longest a settled scene waits for its next frame.
    static constexpr double kLongestWait = 0.5;
    // The player's last event keeps the full rate this long.
    static constexpr double kAwakeAfterInput = 1.0;

    // How long to wait for events before the next frame, given the scene's NextWake(), the
    // seconds since the player's last event and the length of a frame at the full rate; 0
    // keeps the full rate.
    static double Wait(double nextWake, double sinceInput, double framePeriod);
    // The longest a frame after such a wait may count for the game: the wait itself and some
    // slack, but never the seconds of a stall.
    static double LongestFrame(double wait, double usualLongest);
};

}  // namespace gf
