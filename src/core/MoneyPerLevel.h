// MoneyPerLevel: an authored table of money amounts, one per level index.
//
// Later levels than the table knows reuse its last amount, so the authors only need to list
// the levels where the amount changes up to the point where it stops changing.
#pragma once

#include <cstdint>
#include <vector>

namespace gf {

class MoneyPerLevel {
  public:
    static constexpr const char* kTypeName = "MoneyPerLevel";

    std::vector<int32_t> money;

    // The amount at LevelIndex; the last amount from the end of the table on. An empty table
    // gives 0 and a negative index the first amount.
    int32_t GetLevelMoney(int LevelIndex) const;
};

}  // namespace gf
