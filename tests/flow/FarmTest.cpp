#include <gtest/gtest.h>

#include "flow/Farm.h"

namespace gf {
namespace {

TEST(FarmTest, TheFinishTimeReadsInSecondsThenWholeMinutes) {
    const std::pair<float, const char*> cases[] = {
        {0, "Finished in 0 s"},    {59.4f, "Finished in 59 s"}, {60, "Finished in 1 min"},
        {89, "Finished in 1 min"}, {90, "Finished in 2 min"},   {1385, "Finished in 23 min"},
        {-3, "Finished in 0 s"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(Farm::FinishTimeText(seconds), text) << seconds;
}

TEST(FarmTest, TheStarLimitsIncludeTheirOwnSecond) {
    const std::vector<int> limits = {1800, 2700};
    const std::pair<float, int> cases[] = {
        {0, 3},    {1799.5f, 3}, {1800, 3}, {1800.5f, 2}, {1801, 2},
        {2700, 2}, {2700.5f, 1}, {2701, 1}, {1e7f, 1},
    };
    for (auto [seconds, stars] : cases)
        EXPECT_EQ(Farm::StarsFor(seconds, limits), stars) << seconds;
    // Without both limits every finish earns three.
    EXPECT_EQ(Farm::StarsFor(1e7f, {}), 3);
    EXPECT_EQ(Farm::StarsFor(1e7f, {60}), 3);
}

}  // namespace
}  // namespace gf
