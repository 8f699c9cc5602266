/*
 * Checks the particles that an effect's name, time and seed produce, and the presets behind them.
 * A test starts an effect in a scene of its own, steps that scene to move its time on, then asks
 * for the particles of that moment, which are worked out from the preset its name picks and the
 * system's current state. The last two tests need no scene and read the presets directly.
 */
#include <gtest/gtest.h>

#include "look/ParticlePresets.h"
#include "platform/draw/ParticleLook.h"
#include "platform/render.h"

namespace gf::gl {
namespace {

// One playing effect in its own scene, so stepping one leaves another's time alone. The scene owns
// the system, and the pointer is good only as long as this struct lives.
struct Effect {
    Scene scene;
    ParticleSystem* system = nullptr;
    explicit Effect(const char* look, bool loop = false, float duration = 1) {
        system = scene.CreateGameObject(look)->AddComponent<ParticleSystem>();
        system->effect = look;
        system->loop = loop;
        system->duration = duration;
        system->Play();
    }
    // Evaluates into a fresh list on each call without advancing time, so the same moment can be
    // asked for twice with different seeds.
    std::vector<Particle> At(std::uint32_t seed = 7) const {
        std::vector<Particle> out;
        ParticleLook::Evaluate(ParticlePresets::For(system->effect), *system, seed, out);
        return out;
    }
};

// The picture of frame N depends on nothing but the effect's time and its seed, so a screenshot
// shows what the window showed.
TEST(ParticlePresetsTest, TheSameTimeAndSeedGiveTheSameParticles) {
    Effect a("Confetti", false, 1.2f), b("Confetti", false, 1.2f);
    for (int i = 0; i < 12; ++i) {
        a.scene.Step(0.05f);
        b.scene.Step(0.05f);
    }
    auto pa = a.At(), pb = b.At(), other = a.At(8);
    ASSERT_FALSE(pa.empty());
    // Equal sizes must be settled first, because the loop indexes both lists by the first one's
    // length.
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].offset, pb[i].offset);
        EXPECT_EQ(pa[i].color, pb[i].color);
    }
    EXPECT_NE(pa[0].offset, other[0].offset) << "another effect should scatter differently";
}

TEST(ParticlePresetsTest, ABurstIsGoneByItsEndAndALoopingStreamKeepsGoing) {
    struct Case {
        const char* look;
        bool loop;
        bool liveAfterThreeSeconds;
    };
    const Case cases[] = {{"Dirt", false, false},
                          {"Sizzle", false, false},
                          {"BonusBurst", false, false},
                          {"Smoke", true, true},
                          {"BonusSparkle", true, true}};
    for (const Case& c : cases) {
        Effect e(c.look, c.loop, 0.6f);
        e.scene.Step(0.1f);
        EXPECT_FALSE(e.At().empty()) << c.look << " shows nothing just after it starts";
        // Thirty more steps bring the time to 3.1 seconds, about five times the duration of 0.6,
        // so a burst's last particles have had time to die out.
        for (int i = 0; i < 30; ++i) e.scene.Step(0.1f);
        EXPECT_EQ(!e.At().empty(), c.liveAfterThreeSeconds) << c.look;
    }
}

TEST(ParticlePresetsTest, ATintedEffectTakesItsStartColour) {
    Effect e("Sizzle");
    // The constructor has already called Play, so this checks that a colour set after the start
    // still reaches the particles.
    e.system->startColor = Color{0.1f, 0.9f, 0.2f, 1};
    e.scene.Step(0.1f);
    auto particles = e.At();
    ASSERT_FALSE(particles.empty());
    for (const Particle& p : particles) {
        EXPECT_FLOAT_EQ(p.color.g, 0.9f);
        // Alpha is only bounded, not compared with the start colour's, so a preset may fade its
        // particles.
        EXPECT_LE(p.color.a, 1.0f);
    }
}

// A broad particle that hangs still at a crop's height would stand, facing the camera, in front
// of the crop's far half and paint it over; such a glow lies on the ground round the crop.
TEST(ParticlePresetsTest, ABroadStillGlowLiesOnTheGround) {
    const ParticlePreset* presets[] = {
        &ParticlePresets::kSmoke,    &ParticlePresets::kBonusGlow, &ParticlePresets::kBonusSparkle,
        &ParticlePresets::kBurst,    &ParticlePresets::kDirt,      &ParticlePresets::kSizzle,
        &ParticlePresets::kConfetti, &ParticlePresets::kDefault};
    for (const ParticlePreset* p : presets) {
        // The width a particle reaches at the end of its life: a size of 0.1 growing by 0.2 a
        // second for 1.5 seconds ends at 0.4 and counts as broad.
        const bool broad = p->size + p->grow * p->lifetime > 0.3f;
        const bool still = p->speed == 0 && p->upward == 0;
        if (broad && still) {
            EXPECT_TRUE(p->onGround) << p->size;
        }
    }
    // Named outright because the loop above passes without checking anything if no preset is both
    // broad and still.
    EXPECT_TRUE(ParticlePresets::kBonusGlow.onGround);
    EXPECT_FALSE(ParticlePresets::kSmoke.onGround) << "smoke rises and faces the camera";
}

// Content names its effects freely; a word in the name, in any case, picks the preset, the
// earlier word of the list winning.
TEST(ParticlePresetsTest, AWordInTheEffectsNamePicksItsPreset) {
    struct Case {
        const char* effect;
        const ParticlePreset* preset;
    };
    // SmokeBurst holds two known words and goes to smoke, which fixes their order; HARVEST covers
    // the case rule, and an unknown or empty name falls back to the default.
    const Case cases[] = {{"Smoke", &ParticlePresets::kSmoke},
                          {"BonusGlow", &ParticlePresets::kBonusGlow},
                          {"BonusSparkle", &ParticlePresets::kBonusSparkle},
                          {"BonusBurst", &ParticlePresets::kBurst},
                          {"Dirt", &ParticlePresets::kDirt},
                          {"PlantEffect", &ParticlePresets::kDirt},
                          {"Sizzle", &ParticlePresets::kSizzle},
                          {"HARVEST", &ParticlePresets::kSizzle},
                          {"Confetti", &ParticlePresets::kConfetti},
                          {"AreaBuyEffect", &ParticlePresets::kConfetti},
                          {"SmokeBurst", &ParticlePresets::kSmoke},
                          {"Splash", &ParticlePresets::kDefault},
                          {"", &ParticlePresets::kDefault}};
    // Addresses are compared, so the lookup has to return the shared preset itself and not a copy
    // with equal values.
    for (const Case& c : cases) EXPECT_EQ(&ParticlePresets::For(c.effect), c.preset) << c.effect;
}

}  // namespace
}  // namespace gf::gl
