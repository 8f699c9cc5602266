/*
 * Wraps one cell type for saving, stored unchecked as given.
 */
#include "core/MapCellData.h"

namespace gf {

MapCellData::MapCellData(gf::CellType cellType) : CellType(cellType) {}

}  // namespace gf
