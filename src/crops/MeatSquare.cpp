/*
 * Adds no step of its own: the base class starts the growing as given.
 */
#include "crops/MeatSquare.h"

namespace gf {

void MeatSquare::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                           float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
