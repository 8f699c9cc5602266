#include "upgrades/EarningsUpgrade.h"

#include <cmath>

namespace gf {

EarningsUpgrade::EarningsUpgrade()
    : Upgrade<float>(Type::Of<EarningsUpgrade>(), &EarningsUpgrade::Describe) {}

std::string EarningsUpgrade::Describe(const float& multiplier) {
    int percent = static_cast<int>(std::lround((multiplier - 1.0f) * 100.0f));
    if (percent <= 0) return "Normal pay";
    return "Cuts pay " + std::to_string(percent) + "% more";
}

}  // namespace gf
