#include <gtest/gtest.h>

#include <cmath>

#include "feedback/CoalGlow.h"
#include "platform/render.h"

namespace gf {
namespace {

// The embers stay lit and never go past the colour they are given, and the two sets flicker
// apart rather than pulse together.
TEST(CoalGlowTest, TheEmbersFlickerApartWithinTheirColour) {
    Scene scene;
    GameObject* coals = CreateGameObject("Coals");
    auto* glow = coals->AddComponent<CoalGlow>();
    glow->embersA = MakeMaterial("A", Color::White(), Shading::Glow);
    glow->embersB = MakeMaterial("B", Color::White(), Shading::Glow);
    glow->hot = Color{1.0f, 0.5f, 0.2f, 1};
    float lowest = 1, highest = 0, apart = 0;
    for (int frame = 0; frame < 300; ++frame) {
        scene.Step(1.0f / 30);
        const Color a = glow->embersA->color(), b = glow->embersB->color();
        ASSERT_LE(a.r, 1.0f);
        ASSERT_LE(a.g, 0.5f);
        ASSERT_LE(a.b, 0.2f);
        lowest = std::min(lowest, a.r);
        highest = std::max(highest, a.r);
        apart = std::max(apart, std::fabs(a.r - b.r));
    }
    EXPECT_GE(lowest, 0.55f);
    EXPECT_GT(highest - lowest, 0.2f) << "the glow hardly moves";
    EXPECT_GT(apart, 0.1f) << "both sets pulse as one";
}

}  // namespace
}  // namespace gf
