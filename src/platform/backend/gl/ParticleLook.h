// What a particle effect looks like, known by its effect name ("Smoke", "BonusBurst", ...).
//
// The particles are a pure function of the effect's play time and a seed: nothing is kept
// between frames, so a screenshot of frame N shows exactly what the window showed at frame N,
// and a paused game shows frozen smoke.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace gf {
class ParticleSystem;
}

namespace gf::gl {

struct Particle {
    Vector3 offset;  // from the effect's position, in metres (falling ones may go below it)
    float size = 0.1f;
    Color color;
};

class ParticleLook {
  public:
    // Appends the live particles of `effect` at its current time.
    static void Evaluate(const ParticleSystem& effect, std::uint32_t seed,
                         std::vector<Particle>& out);
};

}  // namespace gf::gl
