// The saved state of one grid cell (GameData.MapCells). A new one is made for every save of a
// cell and replaces the previous value under the same key.
#pragma once

#include "core/CellType.h"

namespace gf {

class MapCellData {
  public:
    static constexpr const char* kTypeName = "MapCellData";

    explicit MapCellData(gf::CellType cellType);

    gf::CellType CellType;
};

}  // namespace gf
