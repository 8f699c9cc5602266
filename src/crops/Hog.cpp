/*
 * Starts growing by handing all four values, as given, to the shared ItemObject code.
 */
#include "crops/Hog.h"

namespace gf {

void Hog::InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                    float timeElapsed) {
    ItemObject::InitializeAndStartGrowing(growingTime, earning, startCell, timeElapsed);
}

}  // namespace gf
