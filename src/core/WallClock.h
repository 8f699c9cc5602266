// WallClock: the calendar time the game lives by between sessions (how long the player was
// away, which day's orders are on). It is the system's clock, or a clock pinned to a given
// moment for tests and scripted play, which then runs on with the session's real frame time so
// the same script gives the same times.
//
// Nothing here may go backwards on its own, but the system's clock can be set back: the callers
// that measure time away treat a negative gap as none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gf {

class WallClock {
  public:
    // Seconds since 1970-01-01T00:00:00Z.
    static double Now();
    // The offset of the player's local time from UTC at Now(), in seconds.
    static int32_t UtcOffset();
    // The player's local calendar day at Now(): days since 1970-01-01 in local time.
    static int64_t LocalDay();
    // Seconds from Now() to the next local midnight.
    static double SecondsToLocalMidnight();

    // Pins the clock to `seconds` with that local offset (the `--now` option).
    static void Pin(double seconds, int32_t utcOffset);
    // Back to the system's clock with nothing added.
    static void Unpin();
    // Moves the clock on by `seconds` (the script's advance-clock); never backwards.
    static void Advance(double seconds);
    // A pinned clock runs on with the session's frames; the system's clock runs by itself.
    static void Tick(double realSeconds);

    // "2027-01-02T08:30:00Z", "2027-01-02T08:30:00+01:00" or with no zone (taken as UTC);
    // seconds may be left out. Nothing for anything else.
    struct Moment {
        double seconds = 0;
        int32_t utcOffset = 0;
    };
    static std::optional<Moment> ParseIso8601(const std::string& text);
};

}  // namespace gf
