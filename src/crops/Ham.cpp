/*
 * Starts growing through the shared ItemObject code, passing the four values on unchanged.
 */
#include "crops/Ham.h"

namespace gf {

void Ham::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                    float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
