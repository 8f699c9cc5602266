/*
 * Words a cooking speed for its menu row: 1.25 reads "Cooks 25% faster", while anything rounding
 * to 0% or below reads "Normal cooking".
 */
#include "upgrades/CookingSpeedUpgrade.h"

namespace gf {

std::string CookingSpeedUpgrade::Describe(const float& speed) {
    const int percent = PercentAboveOne(speed);
    return percent <= 0 ? std::string("Normal cooking")
                        : "Cooks " + std::to_string(percent) + "% faster";
}

}  // namespace gf
