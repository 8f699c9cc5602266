// CookingSpeedUpgrade: a hotter grill. A tier's value divides the growing time of every cut
// planted from then on (1.25 cooks in 80% of the time); crops already on the grill keep theirs.
#pragma once

#include <string>

#include "upgrades/Upgrade.h"

namespace gf {

class CookingSpeedUpgrade : public DescribedUpgrade<CookingSpeedUpgrade> {
  public:
    static constexpr const char* kTypeName = "CookingSpeedUpgrade";

    static std::string Describe(const float& speed);
};

}  // namespace gf
