// A grid cell's saved state. Saved as the enumeration "CellType" (member "value__").
#pragma once

#include <cstdint>

namespace gf {

enum class CellType : int32_t { Empty = 0, Filled = 1, Locked = 2 };

}  // namespace gf
