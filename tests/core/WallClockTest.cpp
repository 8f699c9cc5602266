#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/WallClock.h"

namespace gf {
namespace {

class WallClockTest : public ::testing::Test {
  protected:
    void TearDown() override { WallClock::Unpin(); }
};

TEST_F(WallClockTest, ReadsTheMomentsTheOptionTakes) {
    const struct {
        const char* text;
        std::optional<double> seconds;
        int32_t offset;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0.0, 0},
        {"2027-01-02T08:00:00Z", 1798848000.0 + 8 * 3600, 0},
        {"2027-01-02T08:00Z", 1798848000.0 + 8 * 3600, 0},
        {"2027-01-02T08:00:00", 1798848000.0 + 8 * 3600, 0},
        {"2027-01-02T09:30:00+01:30", 1798848000.0 + 8 * 3600, 5400},
        {"2027-01-01T23:00:00-09:00", 1798848000.0 + 8 * 3600, -32400},
        {"2024-02-29T12:00:00Z", 1709208000.0, 0},
        {"2023-02-29T12:00:00Z", std::nullopt, 0},
        {"2027-13-01T00:00:00Z", std::nullopt, 0},
        {"2027-01-02T24:00:00Z", std::nullopt, 0},
        {"2027-01-02T08:00:00+1:00", std::nullopt, 0},
        {"2027-01-02T08:00:00Zjunk", std::nullopt, 0},
        {"tomorrow", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto moment = WallClock::ParseIso8601(c.text);
        ASSERT_EQ(moment.has_value(), c.seconds.has_value());
        if (!moment) continue;
        EXPECT_EQ(moment->seconds, *c.seconds);
        EXPECT_EQ(moment->utcOffset, c.offset);
    }
}

TEST_F(WallClockTest, APinnedClockRunsOnWithTheFramesAndTheScript) {
    WallClock::Pin(1000, 0);
    EXPECT_EQ(WallClock::Now(), 1000);
    WallClock::Tick(0.5);
    WallClock::Advance(3600);
    EXPECT_DOUBLE_EQ(WallClock::Now(), 4600.5);
    WallClock::Advance(-100);  // never backwards
    EXPECT_DOUBLE_EQ(WallClock::Now(), 4600.5);
}

TEST_F(WallClockTest, TheLocalDayTurnsAtLocalMidnight) {
    // 23:30 in a zone two hours east of UTC is 21:30 UTC: still that day locally, half an hour
    // from the next.
    auto moment = WallClock::ParseIso8601("2027-01-02T23:30:00+02:00");
    ASSERT_TRUE(moment);
    WallClock::Pin(moment->seconds, moment->utcOffset);
    const int64_t day = WallClock::LocalDay();
    EXPECT_EQ(day, (1798848000 / 86400));
    EXPECT_DOUBLE_EQ(WallClock::SecondsToLocalMidnight(), 1800);
    WallClock::Advance(1800);
    EXPECT_EQ(WallClock::LocalDay(), day + 1);
}

// The system's clock takes the player's zone from the system (here two hours east of UTC).
TEST_F(WallClockTest, TheSystemClockKnowsTheLocalZone) {
    const char* before = std::getenv("TZ");
    const std::string kept = before ? before : "";
    ::setenv("TZ", "UTC-2", 1);
    ::tzset();
    WallClock::Unpin();
    EXPECT_EQ(WallClock::UtcOffset(), 7200);
    if (before) {
        ::setenv("TZ", kept.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(WallClockTest, TheSystemClockIsNotPinned) {
    WallClock::Unpin();
    const double before = WallClock::Now();
    WallClock::Tick(1e6);  // frames do not move the system's clock
    EXPECT_LT(WallClock::Now() - before, 1e5);
    EXPECT_GT(before, 1.7e9);
}

}  // namespace
}  // namespace gf
