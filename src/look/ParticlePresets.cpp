/*
 * Tunes the particle effects and picks one for an effect name. The presets are constants filled in
 * once, and For hands out references to them, so callers share the same objects. Smoke, glow and
 * sparkle are streams without gravity, while burst, dirt, sizzle and confetti are not streams and
 * have a downward pull. For lowers the case of the name, then tests word groups in a fixed order,
 * and the first group with a match decides.
 */
#include "look/ParticlePresets.h"

#include <cctype>
#include <initializer_list>

namespace gf {

namespace {

constexpr Color kConfettiColours[] = {{0.95f, 0.3f, 0.3f, 1},
                                      {0.3f, 0.8f, 0.4f, 1},
                                      {0.3f, 0.55f, 0.95f, 1},
                                      {1.0f, 0.85f, 0.2f, 1},
                                      {0.9f, 0.45f, 0.9f, 1}};

}  // namespace

// Designated initialisers must keep the order in which ParticlePreset declares its members, so a
// new field has to go in at its declared place. Fields left out, such as onGround here, take the
// struct's own defaults.
const ParticlePreset ParticlePresets::kSmoke{.count = 7,
                                             .lifetime = 2.0f,
                                             .stream = true,
                                             .speed = 0.12f,
                                             .upward = 0.7f,
                                             .gravity = 0.0f,
                                             .size = 0.2f,
                                             .grow = 0.16f,
                                             .color = {0.85f, 0.85f, 0.85f, 0.5f},
                                             .spread = 0.22f};

// Speed, upward and gravity are all zero, so no motion is set: two large, half-transparent
// particles grow where they appear. It alone among the presets filled in here sets onGround.
const ParticlePreset ParticlePresets::kBonusGlow{.count = 2,
                                                 .lifetime = 1.2f,
                                                 .stream = true,
                                                 .speed = 0.0f,
                                                 .upward = 0.0f,
                                                 .gravity = 0.0f,
                                                 .size = 0.95f,
                                                 .grow = 0.12f,
                                                 .color = {1.0f, 0.85f, 0.3f, 0.4f},
                                                 .spread = 0.05f,
                                                 .onGround = true};

const ParticlePreset ParticlePresets::kBonusSparkle{.count = 14,
                                                    .lifetime = 0.8f,
                                                    .stream = true,
                                                    .speed = 0.3f,
                                                    .upward = 0.9f,
                                                    .gravity = 0.0f,
                                                    .size = 0.08f,
                                                    .grow = 0.0f,
                                                    .color = {1.0f, 0.97f, 0.7f, 1.0f},
                                                    .spread = 0.45f};

// Spread is zero, unlike in the other presets filled in here, which leaves the highest speed of
// them all to carry the particles apart.
const ParticlePreset ParticlePresets::kBurst{.count = 28,
                                             .lifetime = 0.9f,
                                             .stream = false,
                                             .speed = 3.2f,
                                             .upward = 2.5f,
                                             .gravity = -5.0f,
                                             .size = 0.13f,
                                             .grow = 0.0f,
                                             .color = {1.0f, 0.8f, 0.2f, 1.0f},
                                             .spread = 0.0f};

const ParticlePreset ParticlePresets::kDirt{.count = 16,
                                            .lifetime = 0.7f,
                                            .stream = false,
                                            .speed = 1.6f,
                                            .upward = 2.4f,
                                            .gravity = -9.0f,
                                            .size = 0.1f,
                                            .grow = 0.0f,
                                            .color = {0.45f, 0.3f, 0.18f, 1.0f},
                                            .spread = 0.2f};

const ParticlePreset ParticlePresets::kSizzle{.count = 20,
                                              .lifetime = 0.8f,
                                              .stream = false,
                                              .speed = 2.2f,
                                              .upward = 3.0f,
                                              .gravity = -7.0f,
                                              .size = 0.12f,
                                              .grow = 0.0f,
                                              .color = {1.0f, 0.82f, 0.25f, 1.0f},
                                              .spread = 0.1f};

// The colour stays plain white because the hues are in the palette, which no other preset here
// sets.
const ParticlePreset ParticlePresets::kConfetti{.count = 40,
                                                .lifetime = 1.4f,
                                                .stream = false,
                                                .speed = 3.0f,
                                                .upward = 4.5f,
                                                .gravity = -6.0f,
                                                .size = 0.12f,
                                                .grow = 0.0f,
                                                .color = {1, 1, 1, 1},
                                                .palette = kConfettiColours,
                                                .spread = 0.6f};

// Sets nothing itself: every value is the default from ParticlePreset, so changing those defaults
// changes this effect too.
const ParticlePreset ParticlePresets::kDefault{};

// The result refers to a static preset, never to a temporary, so it may be kept after the call.
const ParticlePreset& ParticlePresets::For(const std::string& effect) {
    std::string name = effect;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matches anywhere in the lowered name, even inside a longer word: "Replanted" counts as
    // "plant". The words must be lower case, or they could never be found.
    auto Has = [&](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (name.find(w) != std::string::npos) return true;
        return false;
    };
    // The order of these tests is the priority: "AreaBurst" holds both "burst" and "area" and gets
    // kBurst, since that test comes first.
    if (Has({"smoke"})) return kSmoke;
    if (Has({"glow"})) return kBonusGlow;
    if (Has({"sparkle"})) return kBonusSparkle;
    if (Has({"burst"})) return kBurst;
    if (Has({"plant", "dirt"})) return kDirt;
    if (Has({"harvest", "sizzle"})) return kSizzle;
    if (Has({"area", "buy", "unlock", "confetti"})) return kConfetti;
    // An empty name ends here as well, as none of the words can be found in it.
    return kDefault;
}

}  // namespace gf
