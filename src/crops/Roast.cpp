/*
 * Passes the start of growth straight to ItemObject, adding no step of its own.
 */
#include "crops/Roast.h"

namespace gf {

void Roast::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                      float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
