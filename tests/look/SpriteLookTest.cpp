#include <gtest/gtest.h>

#include "look/SpriteLook.h"

namespace gf::gl {
namespace {

const char* kScreenSprites[] = {
    "Panel",     "EntryLocked", "EntryUnlocked", "ButtonGreen", "ButtonRed",      "ButtonGrey",
    "Coin",      "HarvestTool", "HarvestRing",   "StarOutline", "StarFill",       "BarTrack",
    "BarFill",   "IconSound",   "IconHaptic",    "IconUpgrade", "CropPatty",      "CropSausage",
    "CropStick", "CropMeat",    "CropRibs",      "CropSteak",   "CropMeatSquare", "CropTBone"};

TEST(SpriteLookTest, EverySpriteStaysInsideItsImage) {
    const Vector2 min{100, 200}, max{184, 270};
    for (const char* sprite : kScreenSprites) {
        std::vector<SpriteShape> shapes;
        SpriteLook::Shapes(sprite, min, max, Color::White(), shapes);
        ASSERT_FALSE(shapes.empty()) << sprite;
        for (const SpriteShape& s : shapes) {
            EXPECT_GE(std::min(s.min.x, s.max.x), min.x - 0.01f) << sprite;
            EXPECT_LE(std::max(s.min.x, s.max.x), max.x + 0.01f) << sprite;
            EXPECT_GE(std::min(s.min.y, s.max.y), min.y - 0.01f) << sprite;
            EXPECT_LE(std::max(s.min.y, s.max.y), max.y + 0.01f) << sprite;
        }
    }
}

TEST(SpriteLookTest, AnUnknownSpriteIsOneRectangleInTheImagesColour) {
    std::vector<SpriteShape> shapes;
    const Color tint{0.2f, 0.4f, 0.6f, 0.5f};
    SpriteLook::Shapes("NoSuchSprite", {0, 0}, {50, 20}, tint, shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].color, tint);
    EXPECT_EQ(shapes[0].min, (Vector2{0, 0}));
    EXPECT_EQ(shapes[0].max, (Vector2{50, 20}));
    EXPECT_EQ(shapes[0].ring, 0);
}

TEST(SpriteLookTest, PicturesOfCutsKeepTheirColoursAndFadeWithTheImage) {
    std::vector<SpriteShape> white, red;
    SpriteLook::Shapes("CropSteak", {0, 0}, {80, 80}, Color::White(), white);
    SpriteLook::Shapes("CropSteak", {0, 0}, {80, 80}, Color{1, 0, 0, 0.5f}, red);
    ASSERT_EQ(white.size(), red.size());
    for (std::size_t i = 0; i < white.size(); ++i) {
        EXPECT_EQ(red[i].color.g, white[i].color.g);
        EXPECT_FLOAT_EQ(red[i].color.a, white[i].color.a * 0.5f);
    }
}

TEST(SpriteLookTest, AnIconsSymbolTakesTheImagesColourOnAFixedBackground) {
    const Color on{1, 1, 1, 1}, off{0.5f, 0.5f, 0.5f, 1};
    std::vector<SpriteShape> lit, dimmed;
    SpriteLook::Shapes("IconSound", {0, 0}, {72, 72}, on, lit);
    SpriteLook::Shapes("IconSound", {0, 0}, {72, 72}, off, dimmed);
    ASSERT_EQ(lit.size(), dimmed.size());
    ASSERT_GT(lit.size(), 2u);
    EXPECT_EQ(lit[0].color, dimmed[0].color);  // the background
    for (std::size_t i = 1; i < lit.size(); ++i) {
        EXPECT_EQ(lit[i].color, on);
        EXPECT_EQ(dimmed[i].color, off);
    }
}

}  // namespace
}  // namespace gf::gl
