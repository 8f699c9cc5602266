// The upgrade kinds: what a content file's upgrade row may be, each bound to its class. The HUD
// builds a row's upgrade through this table and the reader checks and names the kinds from it.
// The tiers are saved under these names, so renaming one starts every player's tiers of it over.
#pragma once

#include <array>
#include <string_view>

#include "upgrades/CookingSpeedUpgrade.h"
#include "upgrades/EarningsUpgrade.h"
#include "upgrades/ExampleUpgrade.h"
#include "upgrades/FullPlotBonusUpgrade.h"

namespace gf {

struct UpgradeKind {
    const char* name;
    Upgrade<float>* (*add)(GameObject& row);
};

template <class Kind>
Upgrade<float>* AddUpgradeAs(GameObject& row) {
    return row.AddComponent<Kind>();
}

template <class Kind>
constexpr UpgradeKind UpgradeKindRow() {
    return {Kind::kTypeName, &AddUpgradeAs<Kind>};
}

inline constexpr std::array<UpgradeKind, 4> kUpgradeKinds = {
    UpgradeKindRow<CookingSpeedUpgrade>(), UpgradeKindRow<EarningsUpgrade>(),
    UpgradeKindRow<FullPlotBonusUpgrade>(), UpgradeKindRow<ExampleUpgrade>()};

inline const UpgradeKind* FindUpgradeKind(std::string_view name) {
    for (const UpgradeKind& kind : kUpgradeKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

inline bool IsUpgradeKindName(std::string_view name) {
    return FindUpgradeKind(name) != nullptr;
}

}  // namespace gf
