/*
 * Starts growing exactly as ItemObject does, since the call is handed straight on.
 */
#include "crops/Stick.h"

namespace gf {

void Stick::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                      float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
