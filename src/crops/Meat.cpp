/*
 * Passes the four starting values on to ItemObject unchanged; growing starts there.
 */
#include "crops/Meat.h"

namespace gf {

void Meat::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                     float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
