/*
 * Gives the current moment as a base plus an added amount: the base is the system's clock or a
 * pinned moment, and the added part collects Advance calls and, while pinned, Tick calls. The
 * local-day functions shift that moment by the UTC offset and work in days of 86400 seconds. Pin
 * and Unpin replace the whole state, dropping whatever was added before. ParseIso8601 leaves this
 * state alone and returns the two values that Pin takes.
 */
#include "core/WallClock.h"

#include <cmath>
#include <ctime>

namespace gf {

namespace {

struct ClockState {
    bool pinned = false;
    double pinnedAt = 0;  // pinned: the moment; system: unused
    int32_t pinnedOffset = 0;
    double added = 0;  // advance-clock and, when pinned, the frames since
};

ClockState& State() {
    static ClockState state;
    return state;
}

double SystemNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int32_t SystemOffset(double at) {
    // floor, not a bare cast, so a fractional moment before 1970 goes to the earlier second
    // instead of towards zero.
    const auto t = static_cast<std::time_t>(std::floor(at));
    std::tm local{};
    if (!::localtime_r(&t, &local)) return 0;
    // The local calendar read back as if it were UTC is ahead of the moment by the offset
    // (tm_gmtoff would say the same, but not every C library has it).
    return static_cast<int32_t>(::timegm(&local) - t);
}

// Days from 1970-01-01 to the given civil date (the proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years start in March here, so January and February count with the year before and a leap day
    // comes last.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    return era * 146097 + doe - 719468;
}

// `count` digits at `at`, or -1.
int Digits(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size()) return -1;
    int n = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

}  // namespace

double WallClock::Now() {
    const ClockState& s = State();
    return (s.pinned ? s.pinnedAt : SystemNow()) + s.added;
}

int32_t WallClock::UtcOffset() {
    const ClockState& s = State();
    // Asked at Now(), added time included, so advancing past a daylight-saving change also changes
    // the offset.
    return s.pinned ? s.pinnedOffset : SystemOffset(Now());
}

int64_t WallClock::LocalDay() {
    return static_cast<int64_t>(std::floor((Now() + UtcOffset()) / 86400.0));
}

double WallClock::SecondsToLocalMidnight() {
    const double local = Now() + UtcOffset();
    // At midnight exactly this gives the full 86400, not 0.
    return (std::floor(local / 86400.0) + 1) * 86400.0 - local;
}

void WallClock::Pin(double seconds, int32_t utcOffset) {
    State() = ClockState{true, seconds, utcOffset, 0};
}

void WallClock::Unpin() {
    State() = ClockState{};
}

void WallClock::Advance(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) State().added += seconds;
}

void WallClock::Tick(double realSeconds) {
    if (State().pinned) Advance(realSeconds);
}

std::optional<WallClock::Moment> WallClock::ParseIso8601(const std::string& text) {
    // YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM|-HH:MM]
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    // The length test must stay ahead of the character tests, which read up to text[13].
    if (year < 0 || month < 1 || month > 12 || day < 1 || text.size() < 16 || text[4] != '-' ||
        text[7] != '-' || (text[10] != 'T' && text[10] != ' ') || text[13] != ':')
        return std::nullopt;
    // February stands at 29; the leap test below refuses that day in common years.
    static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kMonthDays[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    size_t at = 16;
    int second = 0;
    if (at < text.size() && text[at] == ':') {
        second = Digits(text, at + 1, 2);
        if (second < 0 || second > 59) return std::nullopt;
        at += 3;
    }
    int32_t offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int oh = Digits(text, at + 1, 2), om = Digits(text, at + 4, 2);
        if (oh < 0 || oh > 14 || om < 0 || om > 59 || at + 3 >= text.size() || text[at + 3] != ':')
            return std::nullopt;
        offset = (text[at] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        at += 6;
    }
    if (at != text.size()) return std::nullopt;
    const int64_t local =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // Local time less its offset is UTC: 08:30 at +01:00 is 07:30Z.
    return Moment{static_cast<double>(local - offset), offset};
}

}  // namespace gf
