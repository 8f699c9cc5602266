#include "upgrades/CookingSpeedUpgrade.h"

#include <cmath>

namespace gf {

CookingSpeedUpgrade::CookingSpeedUpgrade()
    : Upgrade<float>(Type::Of<CookingSpeedUpgrade>(), &CookingSpeedUpgrade::Describe) {}

std::string CookingSpeedUpgrade::Describe(const float& speed) {
    int percent = static_cast<int>(std::lround((speed - 1.0f) * 100.0f));
    if (percent <= 0) return "Normal cooking";
    return "Cooks " + std::to_string(percent) + "% faster";
}

}  // namespace gf
