// The game's particle effects: a named preset for each, and which one an effect plays. Content
// names effects freely ("BonusBurst", "PlantDirt", "HarvestSizzle"); a word in the name picks
// the preset, and a name with none of the words gets the engine's default sparks.
#pragma once

#include <string>

#include "platform/backend/gl/ParticlePreset.h"

namespace gf {

struct ParticlePresets {
    // Few, soft and not too big: a field full of smoking cells is a lot of blending.
    static const gl::ParticlePreset kSmoke;
    static const gl::ParticlePreset kBonusGlow;
    static const gl::ParticlePreset kBonusSparkle;
    static const gl::ParticlePreset kBurst;
    static const gl::ParticlePreset kDirt;
    static const gl::ParticlePreset kSizzle;
    static const gl::ParticlePreset kConfetti;
    static const gl::ParticlePreset kDefault;

    // The preset an effect of this name plays: the first of smoke, glow, sparkle, burst,
    // plant or dirt, harvest or sizzle, area, buy, unlock or confetti found in it, in any case.
    static const gl::ParticlePreset& For(const std::string& effect);
};

}  // namespace gf
