/*
 * Relies on ItemObject for the start of growing and changes none of the values.
 */
#include "crops/Sausage.h"

namespace gf {

void Sausage::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                        float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
