// UpgradeTier: one step of an upgrade's authored table, what it costs and what it is worth.
#pragma once

#include <cstdint>

namespace gf {

template <class T>
struct UpgradeTier {
    int32_t Price = 0;  // charged when this tier is bought; never for tier 0, owned from the start
    T Value{};          // read by whatever applies the upgrade's effect
};

}  // namespace gf
