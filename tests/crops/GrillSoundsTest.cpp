// The grill heard, in the shipped game: the sizzle follows the cuts cooking, the yard plays
// under it, and the sound switch silences both.
#include <gtest/gtest.h>

#include <algorithm>

#include "crops/GrillSounds.h"
#include "platform/audio.h"
#include "support/ShippedGame.h"

namespace gf {
namespace {

TEST(GrillSoundsTest, TheSizzleRisesWithTheCellsCookingUpToItsVolume) {
    struct Case {
        int cooking;
        float expected;
    };
    const float volume = 0.4f;
    const Case cases[] = {{0, 0}, {-1, 0}, {1, 0.5f * volume}, {9, volume}, {40, volume}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GrillSounds::SizzleFor(c.cooking, 9, volume), c.expected) << c.cooking;
    for (int cooking = 1; cooking < 12; ++cooking)
        EXPECT_GT(GrillSounds::SizzleFor(cooking + 1, 12, volume),
                  GrillSounds::SizzleFor(cooking, 12, volume))
            << cooking;
}

class AssembledGrillSoundsTest : public ::testing::Test {
  protected:
    void Play(const std::string& text) { game_.Play(text); }

    // The level's grill sounds: its sizzle or its yard.
    const AudioSource& Source(Ref<AudioSource> GrillSounds::*which) {
        GrillSounds* sounds = game_.scene().FindObjectOfType<GrillSounds>();
        EXPECT_NE(sounds, nullptr);
        static const AudioSource none;
        return sounds && (sounds->*which).get() ? *(sounds->*which).get() : none;
    }

    // The loudest the sizzle was ever asked to play at.
    float LoudestSizzle() {
        float loudest = 0;
        for (const AudioCall& call : game_.audio().calls())
            if (call.clipName == "sizzle") loudest = std::max(loudest, call.volume);
        return loudest;
    }

    ShippedGame game_;
};

TEST_F(AssembledGrillSoundsTest, TheSizzleGrowsWithTheCutsCookingAndFadesWhenTheyAreDone) {
    const AudioSource& sizzle = Source(&GrillSounds::sizzle);
    const AudioSource& yard = Source(&GrillSounds::ambience);
    Play("wait 1\n");
    EXPECT_FALSE(yard.isPlaying()) << "heard before the first touch";
    Play("select Patty\nwait 0.5\n");
    EXPECT_TRUE(yard.isPlaying());
    EXPECT_FALSE(sizzle.isPlaying()) << "an empty grill sizzles";

    Play("drag-cells 0,0\nwait 1.5\n");
    ASSERT_TRUE(sizzle.isPlaying());
    const float one = sizzle.volume;
    EXPECT_GT(one, 0.0f);
    Play("drag-cells 0,1 0,2\nwait 1.5\n");
    EXPECT_GT(sizzle.volume, one) << "three patties sizzle no louder than one";

    // Cooked, they stop sizzling; the yard goes on.
    Play("wait 8\n");
    EXPECT_FALSE(sizzle.isPlaying());
    EXPECT_TRUE(yard.isPlaying());
    EXPECT_LE(LoudestSizzle(), 0.3f + 1e-4f);
}

TEST_F(AssembledGrillSoundsTest, TheSoundSwitchSilencesTheGrillAndTheYard) {
    const AudioSource& sizzle = Source(&GrillSounds::sizzle);
    const AudioSource& yard = Source(&GrillSounds::ambience);
    Play("select Patty\ndrag-cells 0,0\nwait 1\ntap-ui SoundToggle\nwait 0.5\n");
    EXPECT_FALSE(sizzle.isPlaying());
    EXPECT_FALSE(yard.isPlaying());
    Play("tap-ui SoundToggle\nwait 1\n");
    EXPECT_TRUE(sizzle.isPlaying());
    EXPECT_TRUE(yard.isPlaying());
}

}  // namespace
}  // namespace gf
