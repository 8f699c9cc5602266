/*
 * Computes an effect's particles from scratch on each call, from its play time and a seed, keeping
 * no state. LookOf turns the effect's name, start colour, loop flag and duration into a Look;
 * Evaluate then works out each particle's age, draws its random traits from Hash and places it by
 * a closed formula. Since equal inputs give equal particles, a caller must pass the same seed from
 * frame to frame or the particles jump.
 */
#include "platform/backend/gl/ParticleLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/render.h"

namespace gf::gl {

namespace {

// A repeatable random number in [0, 1) for particle i of an effect.
float Hash(std::uint32_t seed, std::uint32_t i, std::uint32_t salt) {
    std::uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just
    // under 1.
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

struct Look {
    int count = 16;
    float lifetime = 0.9f;
    bool stream = false;  // particles keep coming while it plays (else one burst at the start)
    float speed = 2.0f;
    float upward = 2.0f;
    float gravity = -6.0f;
    float size = 0.14f;
    float grow = 0.0f;  // size gained per second
    Color color{1, 1, 1, 1};
    bool confetti = false;
    float spread = 0.0f;  // start anywhere within this radius
};

// Only the haystack is lowered, so needles must be written in lower case.
bool Contains(const std::string& haystack, const char* needle) {
    std::string h = haystack;
    for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return h.find(needle) != std::string::npos;
}

// The first matching name wins, so the order of the tests matters; a name that matches none keeps
// Look's defaults.
Look LookOf(const ParticleSystem& ps) {
    Look l;
    const std::string& e = ps.effect;
    // White counts as no tint and leaves the look's own colour.
    bool tinted = !(ps.startColor == Color::White());
    if (Contains(e, "smoke")) {
        // Few, soft and not too big: a field full of smoking cells is a lot of blending.
        l = {7,     2.0f, true, 0.12f, 0.7f, 0.0f, 0.2f, 0.16f, {0.85f, 0.85f, 0.85f, 0.5f},
             false, 0.22f};
    } else if (Contains(e, "glow")) {
        l = {2, 1.2f, true, 0.0f, 0.0f, 0.0f, 0.7f, 0.15f, {1.0f, 0.85f, 0.3f, 0.4f}, false, 0.05f};
    } else if (Contains(e, "sparkle")) {
        l = {14,    0.8f, true, 0.3f, 0.9f, 0.0f, 0.08f, 0.0f, {1.0f, 0.97f, 0.7f, 1.0f},
             false, 0.45f};
    } else if (Contains(e, "burst")) {
        l = {28,    0.9f, false, 3.2f, 2.5f, -5.0f, 0.13f, 0.0f, {1.0f, 0.8f, 0.2f, 1.0f},
             false, 0.0f};
    } else if (Contains(e, "plant") || Contains(e, "dirt")) {
        l = {16,    0.7f, false, 1.6f, 2.4f, -9.0f, 0.1f, 0.0f, {0.45f, 0.3f, 0.18f, 1.0f},
             false, 0.2f};
    } else if (Contains(e, "harvest") || Contains(e, "sizzle")) {
        l = {20,    0.8f, false, 2.2f, 3.0f, -7.0f, 0.12f, 0.0f, {1.0f, 0.82f, 0.25f, 1.0f},
             false, 0.1f};
    } else if (Contains(e, "area") || Contains(e, "buy") || Contains(e, "unlock") ||
               Contains(e, "confetti")) {
        l = {40, 1.4f, false, 3.0f, 4.5f, -6.0f, 0.12f, 0.0f, {1, 1, 1, 1}, true, 0.6f};
    }
    // Replaces alpha too: tinted smoke loses its 0.5 unless the start colour brings it. Confetti
    // ignores the tint.
    if (tinted) l.color = ps.startColor;
    // A one-shot effect's particles live no longer than its duration, but at least 0.2 s: smoke
    // with duration 0.5 lives 0.5 s instead of 2.
    if (!ps.loop && ps.duration > 0) l.lifetime = std::min(l.lifetime, std::max(ps.duration, 0.2f));
    return l;
}

}  // namespace

void ParticleLook::Evaluate(const ParticleSystem& ps, std::uint32_t seed,
                            std::vector<Particle>& out) {
    const Look l = LookOf(ps);
    const float time = ps.time();
    static const Color kConfetti[] = {{0.95f, 0.3f, 0.3f, 1},
                                      {0.3f, 0.8f, 0.4f, 1},
                                      {0.3f, 0.55f, 0.95f, 1},
                                      {1.0f, 0.85f, 0.2f, 1},
                                      {0.9f, 0.45f, 0.9f, 1}};
    for (int k = 0; k < l.count; ++k) {
        auto i = static_cast<std::uint32_t>(k);
        float age = time;
        std::uint32_t generation = 0;
        if (l.stream) {
            // Evenly staggered births, each particle reborn when it dies.
            float t = time + l.lifetime * static_cast<float>(k) / static_cast<float>(l.count);
            // Counts rebirths. With 7 particles living 2 s, particle 6 is 1.71 s ahead, so it is
            // reborn at time 0.29.
            generation = static_cast<std::uint32_t>(t / l.lifetime);
            age = std::fmod(t, l.lifetime);
            // A stream that does not loop starts empty, each particle hidden until its first
            // rebirth; a looping one starts fully populated.
            if (time < l.lifetime * static_cast<float>(l.count - k) / static_cast<float>(l.count) &&
                generation == 0 && !ps.loop)
                continue;
        }
        if (age < 0 || age >= l.lifetime) continue;
        // A new id per generation gives a reborn particle new random traits; ids stay distinct
        // while count is at most 977.
        std::uint32_t id = i + generation * 977u;
        float a = 2 * kPi * Hash(seed, id, 1);
        // The square root spreads starts evenly over the disc; without it they would crowd the
        // centre.
        float r = l.spread * std::sqrt(Hash(seed, id, 2));
        float speed = l.speed * (0.5f + Hash(seed, id, 3));
        float up = l.upward * (0.6f + 0.8f * Hash(seed, id, 4));
        Vector3 start{std::cos(a) * r, 0.05f, std::sin(a) * r};
        Vector3 velocity{std::cos(a) * speed, up, std::sin(a) * speed};
        // Position follows directly from age, so skipped or repeated frames cannot make it drift.
        Vector3 p = start + velocity * age + Vector3{0, 0.5f * l.gravity * age * age, 0};
        float life = age / l.lifetime;
        Particle q;
        q.offset = p;
        q.size = l.size * (0.7f + 0.6f * Hash(seed, id, 5)) + l.grow * age;
        q.color = l.confetti ? kConfetti[id % 5] : l.color;
        // Fade in quickly, out slowly.
        float fade = std::min(1.0f, life * 10.0f) * (1.0f - life * life);
        q.color.a *= fade;
        out.push_back(q);
    }
}

}  // namespace gf::gl
