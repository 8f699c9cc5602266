// The class names of the upgrades: what a content file's upgrade row may be. The tiers are
// saved under these names, so renaming one starts every player's tiers of it over.
#pragma once

#include <array>
#include <string_view>

namespace gf {

inline constexpr std::array<const char*, 4> kUpgradeKindNames = {
    "CookingSpeedUpgrade", "EarningsUpgrade", "FullPlotBonusUpgrade", "ExampleUpgrade"};

inline bool IsUpgradeKindName(std::string_view name) {
    for (const char* kind : kUpgradeKindNames)
        if (name == kind) return true;
    return false;
}

}  // namespace gf
