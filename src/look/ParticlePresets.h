// The game's particle effects: a named preset for each, and which one an effect plays. Content
// names effects freely ("BonusBurst", "PlantDirt", "HarvestSizzle"); a word in the name picks
// the preset, and a name with none of the words gets the engine's default sparks.
#pragma once

#include <string>

#include "platform/looks.h"

namespace gf {

struct ParticlePresets {
    // Few, soft and not too big: a field full of smoking cells is a lot of blending.
    static const ParticlePreset kSmoke;
    static const ParticlePreset kBonusGlow;
    static const ParticlePreset kBonusSparkle;
    static const ParticlePreset kBurst;
    static const ParticlePreset kDirt;
    static const ParticlePreset kSizzle;
    static const ParticlePreset kConfetti;
    static const ParticlePreset kDefault;

    // The preset an effect of this name plays: the first of smoke, glow, sparkle, burst,
    // plant or dirt, harvest or sizzle, area, buy, unlock or confetti found in it, in any case.
    static const ParticlePreset& For(const std::string& effect);
};

}  // namespace gf
