/*
 * Calls the base start with the same four values and does nothing before or after.
 */
#include "crops/Steak.h"

namespace gf {

void Steak::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                      float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
