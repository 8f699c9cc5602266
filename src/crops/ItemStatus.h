// ItemStatus: where a planted crop is in its life.
#pragma once

#include <cstdint>

namespace gf {

enum class ItemStatus : std::int32_t { Growing = 0, ReadyForHarvest = 1, AlreadyHarvested = 2 };

}  // namespace gf
