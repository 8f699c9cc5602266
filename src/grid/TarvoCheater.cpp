#include "grid/TarvoCheater.h"

#include <limits>

namespace gf {

Transform* TarvoCheater::GetClosestTransform(const std::vector<Transform*>& transforms,
                                             const Transform& origin) {
    const Vector3 from = origin.position();
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Transform* t : transforms) {
        if (!t) continue;
        const float d = Distance(t->position(), from);
        // Strictly smaller only, so the first of equally near elements stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

}  // namespace gf
