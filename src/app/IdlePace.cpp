/*
 * Works out a frame's wait and the cap on the time it counts.
 */
#include "app/IdlePace.h"

#include <algorithm>

namespace gf {

double IdlePace::Wait(double nextWake, double sinceInput, double framePeriod) {
    if (sinceInput < kAwakeAfterInput || !(nextWake > framePeriod)) return 0;
    return std::min(nextWake, kLongestWait);
}

double IdlePace::LongestFrame(double wait, double usualLongest) {
    // A wait of 0.5 with a usual cap of 0.1 allows 0.6.
    return std::max(usualLongest, wait + usualLongest);
}

}  // namespace gf
