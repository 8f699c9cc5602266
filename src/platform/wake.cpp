/*
 * Collects callbacks from components and reports the shortest wait among them.
 */
#include "platform/wake.h"

#include <algorithm>
#include <utility>

namespace gf {

void WakeSources::Add(const Component& owner, std::function<double()> nextWake) {
    sources_.push_back(Source{&owner, owner.life(), std::move(nextWake)});
}

double WakeSources::NextWake() {
    // Must come before the loop: the raw owner pointer may be followed only while its life is
    // alive.
    std::erase_if(sources_, [](const Source& s) { return !s.life->alive; });
    double wake = kNoWake;
    for (const Source& s : sources_) {
        if (!s.owner->isActiveAndEnabled()) continue;
        wake = std::min(wake, s.nextWake());
        if (wake <= 0) return 0;
    }
    return wake;
}

}  // namespace gf
