/*
 * Checks the text made from a time in seconds: minutes round to the nearest, so 89 s reads 1 min
 * and 90 s reads 2 min, and a negative time reads 0 s.
 */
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

}  // namespace
}  // namespace gf
