/*
 * Tests how long the game may wait before its next frame, given the seconds until something is
 * due, the seconds since the last input and the length of a frame. The table covers both reasons
 * not to wait and the upper limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/IdlePace.h"
#include "platform/engine.h"

namespace gf {
namespace {

struct PaceCase {
    std::string label;
    double nextWake;
    double sinceInput;
    double wait;  // 0: the full frame rate
};

class IdlePaceCases : public ::testing::TestWithParam<PaceCase> {};

TEST_P(IdlePaceCases, WaitsOnlyForASettledFieldLeftAlone) {
    EXPECT_DOUBLE_EQ(IdlePace::Wait(GetParam().nextWake, GetParam().sinceInput, 1.0 / 60),
                     GetParam().wait);
}

// With a frame of about 0.0167 s, 0.01 is too near to wait for, 0.25 is waited in full, and 20 is
// cut to kLongestWait.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdlePaceCases,
    ::testing::Values(PaceCase{"Moving", 0, 30, 0}, PaceCase{"DueWithinAFrame", 0.01, 30, 0},
                      PaceCase{"JustTouched", kNoWake, 0.2, 0},
                      PaceCase{"CookingCrop", 0.25, 30, 0.25},
                      PaceCase{"HintGoingSoon", 0.1, 5, 0.1},
                      // Nothing declared: still a few frames a second, for what nobody declared.
                      PaceCase{"Settled", kNoWake, 30, IdlePace::kLongestWait},
                      PaceCase{"FarTimer", 20, 30, IdlePace::kLongestWait}),
    [](const auto& info) { return info.param.label; });

TEST(IdlePaceTest, AFrameAfterAWaitCountsTheWaitButNoStall) {
    EXPECT_DOUBLE_EQ(IdlePace::LongestFrame(0, 0.1), 0.1);
    // The wait adds to the usual limit: 0.5 + 0.1.
    EXPECT_DOUBLE_EQ(IdlePace::LongestFrame(0.5, 0.1), 0.6);
}

}  // namespace
}  // namespace gf
