// The saved state of one planted crop (GameData.ItemObjects, keyed by its start cell).
// UsedCells is the crop's own list object, shared with the crop, not a copy of it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Coord.h"
#include "core/NetList.h"
#include "platform/type.h"

namespace gf {

class ItemObjectData {
  public:
    static constexpr const char* kTypeName = "ItemObjectData";

    ItemObjectData(std::shared_ptr<NetList<Coord>> usedCells, Type itemType, float growingTime,
                   int32_t earning, float timeElapsed);

    std::shared_ptr<NetList<Coord>> UsedCells;
    Type ItemType;  // the crop kind's class, e.g. Type::Named("Steak")
    float GrowingTime;
    int32_t Earning;
    float TimeElapsed;
};

}  // namespace gf
