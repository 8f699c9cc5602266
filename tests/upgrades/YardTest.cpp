// The yard's price rule: a decoration bought again costs its first price grown once for each
// one bought, kept to three figures, and never more than the dearest price a content holds; a
// one-off decoration keeps its price.
#include <gtest/gtest.h>

#include <limits>

#include "upgrades/Yard.h"

namespace gf {
namespace {

TEST(YardTest, TheNextOneCostsThePriceGrownOnceForEachBoughtToThreeFigures) {
    const struct {
        std::int32_t price;
        float growth;
        int bought;
        std::int32_t expected;
    } cases[] = {
        {10'000'000, 1.5f, 0, 10'000'000},
        {10'000'000, 1.5f, 1, 15'000'000},
        {10'000'000, 1.5f, 2, 22'500'000},
        {10'000'000, 1.5f, 3, 33'800'000},  // 33.75M
        {12'345, 2.0f, 1, 24'700},
        {999, 1.5f, 1, 1'500},
        {250'000, 0, 7, 250'000},
        {10'000'000, 1.5f, 60, Yard::kDearest},
        {10'000'000, 1.5f, 1'000'000, Yard::kDearest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Yard::PriceAfter(c.price, c.growth, c.bought), c.expected)
            << c.price << " x " << c.growth << " after " << c.bought;
    // The dearest price is far from what a player's money can hold.
    EXPECT_LT(Yard::kDearest, std::numeric_limits<std::int32_t>::max() / 16);
}

}  // namespace
}  // namespace gf
