/*
 * Plays effect copies while tallying them per template; the tallies are cleared by the first call
 * of a new frame.
 */
#include "crops/ObjectStorage.h"

#include <algorithm>

namespace gf {

GameObject* ObjectStorage::PlayParticle(const TemplateRef& particle, Vector3 position,
                                        Vector3 rotation) {
    if (!particle) {
        Log::Error("ObjectStorage: no particle effect to play");
        return nullptr;
    }
    if (_playedFrame != scene().frameCount()) {
        _playedFrame = scene().frameCount();
        _played.clear();
    }
    auto it = std::find_if(_played.begin(), _played.end(),
                           [&](const Played& p) { return p.effect == particle.get(); });
    if (it == _played.end()) it = _played.insert(_played.end(), Played{particle.get(), 0});
    // At the default limit of 24, the 25th request for one effect returns null, while other
    // effects keep their own count.
    if (it->copies >= mostCopiesPerFrame) return nullptr;
    ++it->copies;
    return scene().Instantiate(*particle, position, rotation);
}

}  // namespace gf
