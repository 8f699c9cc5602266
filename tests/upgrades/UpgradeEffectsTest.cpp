/*
 * Checks, through one table of function pointers, the text each upgrade shows for a tier's value.
 */
#include <gtest/gtest.h>

#include <string>

#include "upgrades/CookingSpeedUpgrade.h"
#include "upgrades/EarningsUpgrade.h"
#include "upgrades/FullPlotBonusUpgrade.h"

namespace gf {
namespace {

struct DescribeCase {
    std::string (*describe)(const float&);
    float value;
    const char* text;
};

TEST(UpgradeEffectsTest, EachTierSaysWhatItGives) {
    // 1.15 has no exact float: 1.15f is slightly less, so its gain is about 14.999998 percent and
    // must be rounded, not cut, to read 15. The 1.0 rows check the wording for no gain.
    const DescribeCase cases[] = {
        {&CookingSpeedUpgrade::Describe, 1.0f, "Normal cooking"},
        {&CookingSpeedUpgrade::Describe, 1.25f, "Cooks 25% faster"},
        {&CookingSpeedUpgrade::Describe, 2.0f, "Cooks 100% faster"},
        {&EarningsUpgrade::Describe, 1.0f, "Normal pay"},
        {&EarningsUpgrade::Describe, 1.15f, "Cuts pay 15% more"},
        {&FullPlotBonusUpgrade::Describe, 1.5f, "Full plot pays x1.5"},
        {&FullPlotBonusUpgrade::Describe, 1.75f, "Full plot pays x1.75"},
        {&FullPlotBonusUpgrade::Describe, 2.0f, "Full plot pays x2"},
    };
    for (const DescribeCase& c : cases) EXPECT_EQ(c.describe(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace gf
