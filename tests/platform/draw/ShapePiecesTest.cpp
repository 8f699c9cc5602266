#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/ShapePieces.h"

namespace gf {
namespace {

struct Case {
    const char* name;
    Vector2 min, max;
    float radius;
};

const Case kCases[] = {
    {"panel", {0, 0}, {540, 228}, 14},
    {"card off the pixel grid", {131.6f, 38.7f}, {255.9f, 183.2f}, 14},
    {"square corners", {10, 10}, {110, 60}, 0},
    {"tiny corners", {10, 10}, {110, 60}, 0.4f},
    {"nearly a pill", {0, 0}, {200, 30}, 14.5f},
};

// How much of the pixel centred on p the rounded rectangle covers: one unit of soft step
// across its edge, as the UI draws it.
float Coverage(Vector2 p, const Case& c) {
    const float hw = (c.max.x - c.min.x) * 0.5f, hh = (c.max.y - c.min.y) * 0.5f;
    const float dx = std::fabs(p.x - (c.min.x + hw)) - (hw - c.radius);
    const float dy = std::fabs(p.y - (c.min.y + hh)) - (hh - c.radius);
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    const float dist = outside + std::min(std::max(dx, dy), 0.0f) - c.radius;
    return std::clamp(0.5f - dist, 0.0f, 1.0f);
}

bool Inside(Vector2 p, Vector2 min, Vector2 max) {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
}

TEST(ShapePiecesTest, PiecesCoverTheShapeOnceAndFlatOnesOnlyWhereItIsWhole) {
    for (const Case& c : kCases) {
        std::vector<ShapePiece> pieces;
        ShapePieces::Split(c.min, c.max, c.radius, 0, pieces);
        ASSERT_FALSE(pieces.empty()) << c.name;
        int flatSamples = 0;
        // A quarter-unit grid, offset so samples do not sit on the pieces' edges.
        for (float y = c.min.y + 0.13f; y < c.max.y; y += 0.25f)
            for (float x = c.min.x + 0.13f; x < c.max.x; x += 0.25f) {
                const Vector2 p{x, y};
                int covering = 0;
                bool flat = false;
                for (const ShapePiece& piece : pieces)
                    if (Inside(p, piece.min, piece.max)) {
                        ++covering;
                        flat = piece.flat;
                    }
                ASSERT_EQ(covering, 1) << c.name << " at " << x << "," << y;
                if (flat) {
                    ++flatSamples;
                    ASSERT_EQ(Coverage(p, c), 1.0f) << c.name << " at " << x << "," << y;
                }
            }
        // Most of a shape with room inside is flat: that is where the saving is.
        const float area = (c.max.x - c.min.x) * (c.max.y - c.min.y);
        EXPECT_GT(static_cast<float>(flatSamples) * 0.0625f, 0.5f * area) << c.name;
    }
}

TEST(ShapePiecesTest, RingsAndShapesWithNoInsideAreOneSoftPiece) {
    const struct {
        Vector2 min, max;
        float radius, ring;
    } cases[] = {
        {{0, 0}, {110, 110}, 55, 8.8f},  // a ring: its inside is empty, not flat
        {{0, 0}, {40, 40}, 20, 0},       // a circle
        {{0, 0}, {200, 1.5f}, 0, 0},     // a hairline
        {{0, 0}, {60, 60}, 10, 0},       // a small icon
    };
    for (const auto& c : cases) {
        std::vector<ShapePiece> pieces;
        ShapePieces::Split(c.min, c.max, c.radius, c.ring, pieces);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_FALSE(pieces[0].flat);
        EXPECT_EQ(pieces[0].min, c.min);
        EXPECT_EQ(pieces[0].max, c.max);
    }
}

}  // namespace
}  // namespace gf
