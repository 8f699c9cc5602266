/*
 * Checks that PriceProgress::Share gives money divided by price, held between 0 and 1, with a
 * price of 0 counted as fully covered and sums beyond 32 bits still divided correctly.
 */
#include <gtest/gtest.h>

#include "hud/PriceProgress.h"

namespace gf {
namespace {

TEST(PriceProgressTest, TheShareOfThePriceTheMoneyCovers) {
    const struct {
        std::int64_t money, price;
        float share;
    } cases[] = {
        {0, 1600, 0},
        {400, 1600, 0.25f},
        {1600, 1600, 1},
        {99999, 1600, 1},
        {-5, 1600, 0},
        {10, 0, 1},
        {3000000000, 4000000000, 0.75f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PriceProgress::Share(c.money, c.price), c.share)
            << c.money << "/" << c.price;
}

}  // namespace
}  // namespace gf
