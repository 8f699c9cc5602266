/*
 * Forwards its arguments as they came; ItemObject sets up the growing.
 */
#include "crops/Ribs.h"

namespace gf {

void Ribs::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                     float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
