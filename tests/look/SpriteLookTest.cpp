#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "look/GameLooks.h"
#include "look/SpriteLook.h"
#include "look/SpriteNames.h"
#include "platform/draw/DrawListBuilder.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "support/UiRaster.h"

namespace gf::gl {
namespace {

// Every sprite of the table is drawn as its own, not as the plain panel a name the drawing does
// not know would get.
TEST(SpriteLookTest, EverySpriteOfTheTableHasADrawingOfItsOwn) {
    auto drawn = [](const std::string& sprite) {
        std::vector<SpriteShape> shapes;
        SpriteLook::Shapes(sprite, {0, 0}, {100, 100}, Color{0.3f, 0.6f, 0.9f, 1}, shapes);
        std::vector<float> out;
        for (const SpriteShape& s : shapes)
            out.insert(out.end(), {s.min.x, s.min.y, s.max.x, s.max.y, s.color.r, s.color.g,
                                   s.color.b, s.radius, s.ring});
        return out;
    };
    const auto plain = drawn("NoSuchSprite");
    for (const char* sprite : kSpriteNames) {
        if (std::string(sprite) != "Panel") {
            EXPECT_NE(drawn(sprite), plain) << sprite;
        }
    }
}

TEST(SpriteLookTest, EverySpriteStaysInsideItsImage) {
    const Vector2 min{100, 200}, max{184, 270};
    for (const char* sprite : kSpriteNames) {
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

// Whether the point q lies inside the polygon (even-odd).
bool InPolygon(const Vector2* corner, int n, Vector2 q) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 a = corner[i], b = corner[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return inside;
}

// Whether a point of the unit square of a 100-pixel image is drawn in `c` by some shape (a
// rounded shape counts by its box; the test points keep clear of corners).
bool Covered(const std::vector<SpriteShape>& shapes, Vector2 p, Color c) {
    const Vector2 q{p.x * 100, p.y * 100};
    for (const SpriteShape& s : shapes) {
        if (s.ring != 0 || s.color != c) continue;
        if (s.corners >= 3 ? InPolygon(s.corner, s.corners, q)
                           : q.x >= s.min.x && q.x <= s.max.x && q.y >= s.min.y && q.y <= s.max.y)
            return true;
    }
    return false;
}

// The icons say what they are: the star is a star (its points drawn, the gaps between them
// not), a switch that is off is slashed, the upgrade arrow has a pointed head.
TEST(SpriteLookTest, IconsHaveTheirShapes) {
    const Color gold{1, 0.8f, 0.2f, 1};
    std::vector<SpriteShape> star;
    SpriteLook::Shapes("StarFill", {0, 0}, {100, 100}, gold, star);
    EXPECT_TRUE(Covered(star, {0.5f, 0.52f}, gold));
    EXPECT_TRUE(Covered(star, {0.5f, 0.86f}, gold)) << "the top point";
    EXPECT_FALSE(Covered(star, {0.3f, 0.78f}, gold)) << "the gap beside it, a disc would fill";
    EXPECT_FALSE(Covered(star, {0.5f, 0.2f}, gold)) << "the gap between the legs";

    for (const char* icon : {"IconSound", "IconHaptic"}) {
        std::vector<SpriteShape> on, off;
        SpriteLook::Shapes(icon, {0, 0}, {100, 100}, Color::White(), on);
        SpriteLook::Shapes(std::string(icon) + "Off", {0, 0}, {100, 100}, Color::White(), off);
        ASSERT_GT(off.size(), on.size()) << icon;
        // The slash is expected as the last shape, on top of the symbol, and its colour is read
        // from there.
        const Color slash = off.back().color;
        EXPECT_TRUE(Covered(off, {0.5f, 0.5f}, slash)) << icon;
        EXPECT_TRUE(Covered(off, {0.3f, 0.7f}, slash)) << icon;
        // The slash covers the upper left and the middle but not the upper right, so it is a
        // single diagonal and not a cross.
        EXPECT_FALSE(Covered(off, {0.7f, 0.7f}, slash)) << icon << " is slashed one way";
    }

    std::vector<SpriteShape> up;
    SpriteLook::Shapes("IconUpgrade", {0, 0}, {100, 100}, Color::White(), up);
    EXPECT_TRUE(Covered(up, {0.5f, 0.8f}, Color::White())) << "the arrow's point";
    // At a height of 0.7 the head must already be narrower than at 0.55, where the same x is
    // covered. Stacked bars of equal width would fail here.
    EXPECT_FALSE(Covered(up, {0.3f, 0.7f}, Color::White())) << "beside the point: no stack";
    EXPECT_TRUE(Covered(up, {0.3f, 0.55f}, Color::White())) << "the head's wide base";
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
        // The tint has no green, so multiplying by it would give 0; equal green shows that only
        // the tint's alpha is applied, here halving each shape's own.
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
    // At least two shapes must follow the background, or the loop below would have little to
    // check.
    ASSERT_GT(lit.size(), 2u);
    EXPECT_EQ(lit[0].color, dimmed[0].color);  // the background
    // Starts at 1 to leave out the background, which has to look the same under both tints.
    for (std::size_t i = 1; i < lit.size(); ++i) {
        EXPECT_EQ(lit[i].color, on);
        EXPECT_EQ(dimmed[i].color, off);
    }
}

// A five-pointed star round `centre`: points `r` out, the notches between them 0.42 r.
std::vector<Vector2> Star(Vector2 centre, float r) {
    std::vector<Vector2> corners;
    for (int i = 0; i < 10; ++i) {
        const float angle = 3.14159265f * (0.5f + 0.2f * static_cast<float>(i));
        const float at = i % 2 ? 0.42f * r : r;
        corners.push_back({centre.x + at * std::cos(angle), centre.y + at * std::sin(angle)});
    }
    return corners;
}

// How much of the device pixel (x, y) the polygon covers, from 8×8 samples.
float TrueCoverage(const std::vector<Vector2>& polygon, int x, int y, float perUnit) {
    int in = 0;
    for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 8; ++sx) {
            const Vector2 q{
                (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 8) / perUnit,
                (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 8) / perUnit};
            in += InPolygon(polygon.data(), static_cast<int>(polygon.size()), q);
        }
    return static_cast<float>(in) / 64;
}

// A star is drawn as much as it covers each pixel, at one device pixel to the unit and at
// three: no steps down its slanted edges, the rim one device pixel soft.
TEST(SpriteLookTest, AStarCoversEachPixelAsMuchAsItLiesOverIt) {
    for (const auto& [pixelWidth, pixelHeight] : {std::pair{540, 960}, std::pair{1620, 2880}}) {
        Screen::SetPixelSize(pixelWidth, pixelHeight);
        const float perUnit = Screen::pixelsPerUnit();
        Scene scene;
        GameObject* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
        GameObject* star = scene.CreateGameObject("Star", &canvas->transform());
        const Vector2 at{100.3f, 200.6f};
        const float side = 60;
        star->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {side, side}, at);
        star->AddComponent<Image>()->sprite = "StarFill";
        DrawListBuilder builder(GameLooks::Instance());
        DrawList list;
        builder.Build(scene, list);

        const std::vector<Vector2> truth =
            Star({at.x + 0.5f * side, at.y + 0.52f * side}, 0.38f * side);
        float worst = 0, sum = 0;
        int edge = 0;
        for (int y = static_cast<int>(at.y * perUnit); y < (at.y + side) * perUnit; ++y)
            for (int x = static_cast<int>(at.x * perUnit); x < (at.x + side) * perUnit; ++x) {
                const float want = TrueCoverage(truth, x, y, perUnit);
                const float error = std::fabs(test::UiCoverage(list, x, y, perUnit) - want);
                worst = std::max(worst, error);
                if (want > 0.02f && want < 0.98f) {
                    sum += error;
                    ++edge;
                }
            }
        ASSERT_GT(edge, 0);
        EXPECT_LT(sum / static_cast<float>(edge), 0.08f) << "at " << perUnit << " pixels a unit";
        EXPECT_LT(worst, 0.5f) << "at " << perUnit << " pixels a unit";
    }
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace gf::gl
