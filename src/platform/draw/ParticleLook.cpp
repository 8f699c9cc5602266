/*
 * Works out where an effect's particles are at one moment, straight from its clock, with no state
 * kept between frames. Hash turns the seed, a particle's id and a salt into the same random
 * numbers each time, so a particle keeps its path and size from frame to frame.
 */
#include "platform/draw/ParticleLook.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace gf {

namespace {

// A repeatable random number in [0, 1) for particle i of an effect.
float Hash(std::uint32_t seed, std::uint32_t i, std::uint32_t salt) {
    std::uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

}  // namespace

void ParticleLook::Evaluate(const ParticlePreset& preset, const ParticleSystem& ps,
                            std::uint32_t seed, std::vector<Particle>& out) {
    // The preset as this effect plays it (read in place: its palette is not copied a frame).
    const ParticlePreset& l = preset;
    const Color color = ps.startColor == Color::White() ? l.color : ps.startColor;
    // A one-shot of 0.1 s still gets 0.2 s, unless the preset's own lifetime is shorter.
    const float lifetime = !ps.loop && ps.duration > 0
                               ? std::min(l.lifetime, std::max(ps.duration, 0.2f))
                               : l.lifetime;
    const float time = ps.time();
    for (int k = 0; k < l.count; ++k) {
        auto i = static_cast<std::uint32_t>(k);
        float age = time;
        std::uint32_t generation = 0;
        if (l.stream) {
            // Evenly staggered births, each particle reborn when it dies.
            float t = time + lifetime * static_cast<float>(k) / static_cast<float>(l.count);
            generation = static_cast<std::uint32_t>(t / lifetime);
            age = std::fmod(t, lifetime);
            // Unless it loops, a stream starts empty: with lifetime 2 and 4 particles, k = 3 first
            // shows at 0.5 s.
            if (time < lifetime * static_cast<float>(l.count - k) / static_cast<float>(l.count) &&
                generation == 0 && !ps.loop)
                continue;
        }
        if (age < 0 || age >= lifetime) continue;
        // A reborn particle gets a new id, and with it a new path.
        std::uint32_t id = i + generation * 977u;
        float a = 2 * kPi * Hash(seed, id, 1);
        // The square root spreads starts evenly over the disc instead of crowding its centre.
        float r = l.spread * std::sqrt(Hash(seed, id, 2));
        float speed = l.speed * (0.5f + Hash(seed, id, 3));
        float up = l.upward * (0.6f + 0.8f * Hash(seed, id, 4));
        const float cosA = std::cos(a), sinA = std::sin(a);
        Vector3 start{cosA * r, 0.05f, sinA * r};
        Vector3 velocity{cosA * speed, up, sinA * speed};
        Vector3 p = start + velocity * age + Vector3{0, 0.5f * l.gravity * age * age, 0};
        float life = age / lifetime;
        Particle q;
        q.offset = p;
        q.size = l.size * (0.7f + 0.6f * Hash(seed, id, 5)) + l.grow * age;
        q.color = l.palette.empty() ? color : l.palette[id % l.palette.size()];
        // Fade in quickly, out slowly.
        float fade = std::min(1.0f, life * 10.0f) * (1.0f - life * life);
        // Halfway through its life a particle keeps 0.75 of its alpha.
        q.color.a *= fade;
        out.push_back(q);
    }
}

}  // namespace gf
