/*
 * Fills a crop's saved state from its arguments, moving in the list pointer so the cells stay
 * shared, unchecked for null.
 */
#include "core/ItemObjectData.h"

#include <utility>

namespace gf {

ItemObjectData::ItemObjectData(std::shared_ptr<NetList<Coord>> usedCells, Type itemType,
                               float growingTime, int32_t earning, float timeElapsed)
    : UsedCells(std::move(usedCells)),
      ItemType(itemType),
      GrowingTime(growingTime),
      Earning(earning),
      TimeElapsed(timeElapsed) {}

}  // namespace gf
