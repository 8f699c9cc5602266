// EarningsUpgrade: a better sauce. A tier's value multiplies what every cut planted from then
// on earns at its harvest (1.2 earns a fifth more); crops already on the grill keep theirs.
#pragma once

#include <string>

#include "upgrades/Upgrade.h"

namespace gf {

class EarningsUpgrade : public DescribedUpgrade<EarningsUpgrade> {
  public:
    static constexpr const char* kTypeName = "EarningsUpgrade";

    static std::string Describe(const float& multiplier);
};

}  // namespace gf
