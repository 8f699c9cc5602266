// FullPlotBonusUpgrade: a bigger reward for a full plot. A tier's value is the multiplier a
// crop's harvest gets once every cell of its plot is filled, from the next time a plot fills.
#pragma once

#include <string>

#include "upgrades/Upgrade.h"

namespace gf {

class FullPlotBonusUpgrade : public DescribedUpgrade<FullPlotBonusUpgrade> {
  public:
    static constexpr const char* kTypeName = "FullPlotBonusUpgrade";

    static std::string Describe(const float& multiplier);
};

}  // namespace gf
