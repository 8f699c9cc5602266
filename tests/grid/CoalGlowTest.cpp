#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/GameData.h"
#include "grid/CoalGlow.h"
#include "platform/render.h"
#include "support/ShippedGame.h"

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

// On the shipped first farm: the home plot's coals glow, those under the plots for sale lie
// cold, and a plot bought catches.
TEST(CoalGlowTest, OnlyTheOpenPlotsCoalsGlowAndABoughtPlotCatches) {
    ShippedGame game;
    auto glowing = [&] {
        std::vector<bool> out;
        for (CoalGlow* glow : game.scene().FindObjectsOfType<CoalGlow>())
            out.push_back(glow->embersA->color().r > 0.4f);
        return out;
    };
    const std::vector<PlotContent>& plots = game.content().levels[0].grid.plots;
    std::vector<bool> expected;
    for (const PlotContent& plot : plots) expected.push_back(!plot.initiallyLocked);
    EXPECT_EQ(glowing(), expected);
    for (CoalGlow* glow : game.scene().FindObjectsOfType<CoalGlow>())
        if (glow->embersA->color().r <= 0.4f) {
            EXPECT_LT(glow->embersA->color().g, 0.25f) << "cold coals are grey, not orange";
        }

    GameController::Instance()->AddMoney(1000000);
    game.Play("buy-plot\nwait 1.5\n");
    int lit = 0;
    for (bool g : glowing()) lit += g;
    EXPECT_EQ(lit, 2);
}

}  // namespace
}  // namespace gf
