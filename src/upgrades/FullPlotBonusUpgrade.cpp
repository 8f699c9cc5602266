#include "upgrades/FullPlotBonusUpgrade.h"

#include <cmath>
#include <cstdio>

namespace gf {

std::string FullPlotBonusUpgrade::Describe(const float& multiplier) {
    // Two decimals at most, without trailing zeros: x1.5, x1.75, x2.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(multiplier));
    std::string digits = text;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
    return "Full plot pays x" + digits;
}

}  // namespace gf
