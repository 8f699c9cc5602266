#include <gtest/gtest.h>

#include <limits>

#include "core/TimeText.h"

namespace gf {
namespace {

TEST(TimeTextTest, SecondsThenMinutesThenHours) {
    const std::pair<long long, const char*> whole[] = {
        {-5, "0s"},    {0, "0s"},       {59, "59s"},       {60, "1:00"},      {61, "1:01"},
        {599, "9:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"},
    };
    for (auto [seconds, text] : whole) EXPECT_EQ(TimeText::GetText(seconds), text) << seconds;
    const std::pair<float, const char*> fractions[] = {
        {59.4f, "59s"},
        {59.5f, "1:00"},
        {-0.4f, "0s"},
        {std::numeric_limits<float>::quiet_NaN(), "0s"},
        {std::numeric_limits<float>::infinity(), "0s"},
    };
    for (auto [seconds, text] : fractions) EXPECT_EQ(TimeText::GetText(seconds), text) << seconds;
}

}  // namespace
}  // namespace gf
