/*
 * Hands growing time, earning, start cell and elapsed time to ItemObject as they are.
 */
#include "crops/TBone.h"

namespace gf {

void TBone::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                      float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
