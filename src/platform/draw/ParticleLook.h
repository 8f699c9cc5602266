// The particles of a playing effect: its preset played out at the effect's time.
//
// The particles are a pure function of the effect's play time and a seed: nothing is kept
// between frames, so a screenshot of frame N shows exactly what the window showed at frame N,
// and a paused game shows frozen particles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/looks.h"
#include "platform/math.h"

namespace gf {
class ParticleSystem;
}

namespace gf {

struct Particle {
    Vector3 offset;  // from the effect's position, in metres (falling ones may go below it)
    float size = 0.1f;
    Color color;
};

class ParticleLook {
  public:
    // Appends the live particles of `effect` playing `preset` at its current time. A tinted
    // effect (a start colour other than white) colours every particle; a one-off effect's
    // particles live no longer than the effect.
    static void Evaluate(const ParticlePreset& preset, const ParticleSystem& effect,
                         std::uint32_t seed, std::vector<Particle>& out);
};

}  // namespace gf
