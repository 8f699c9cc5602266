/*
 * Passes the start values on to the shared crop start in ItemObject, unchanged.
 */
#include "crops/Brisket.h"

namespace gf {

void Brisket::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                        float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
