// What an effect's particles do: how many, how long they live, how they fly, grow and fade.
// A preset is plain data, written with designated initialisers by whoever names the effects;
// the defaults are a small burst of white sparks.
#pragma once

#include <span>

#include "platform/math.h"

namespace gf::gl {

struct ParticlePreset {
    int count = 16;
    float lifetime = 0.9f;  // seconds
    bool stream = false;    // particles keep coming while it plays (else one burst at the start)
    float speed = 2.0f;     // outwards, metres a second
    float upward = 2.0f;
    float gravity = -6.0f;
    float size = 0.14f;
    float grow = 0.0f;  // size gained per second
    Color color{1, 1, 1, 1};
    std::span<const Color> palette{};  // when set, each particle takes one of these instead
    float spread = 0.0f;               // start anywhere within this radius
    // Lies flat on the ground, a halo under whatever stands there, instead of facing the
    // camera (a face-on glow would stand in front of the far half of what it surrounds and tint
    // it).
    bool onGround = false;
};

}  // namespace gf::gl
