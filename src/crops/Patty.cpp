/*
 * Leaves the whole start to ItemObject, with growing time, earning, cell and elapsed time
 * unchanged.
 */
#include "crops/Patty.h"

namespace gf {

void Patty::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                      float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
