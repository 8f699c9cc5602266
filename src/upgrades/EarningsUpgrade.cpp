/*
 * Words a pay multiplier for its menu row: 1.2 reads "Cuts pay 20% more", while 0% or below reads
 * "Normal pay".
 */
#include "upgrades/EarningsUpgrade.h"

namespace gf {

std::string EarningsUpgrade::Describe(const float& multiplier) {
    const int percent = PercentAboveOne(multiplier);
    return percent <= 0 ? std::string("Normal pay")
                        : "Cuts pay " + std::to_string(percent) + "% more";
}

}  // namespace gf
