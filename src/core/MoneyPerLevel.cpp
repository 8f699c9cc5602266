/*
 * Clamps a level index into the table to pick its amount.
 */
#include "core/MoneyPerLevel.h"

namespace gf {

int32_t MoneyPerLevel::GetLevelMoney(int LevelIndex) const {
    // Must come first: front() and back() need an element.
    if (money.empty()) return 0;
    if (LevelIndex < 0) return money.front();
    auto index = static_cast<std::size_t>(LevelIndex);
    return index < money.size() ? money[index] : money.back();
}

}  // namespace gf
