#include "look/SpriteLook.h"

#include <algorithm>
#include <cmath>

namespace gf {

namespace {

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Leaves alpha alone, so a darker shade fades exactly like the colour it came from.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Shapes placed in the unit square of the image (0,0 bottom-left, 1,1 top-right).
class Sketch {
  public:
    Sketch(Vector2 min, Vector2 max, std::vector<SpriteShape>& out)
        : min_(min), size_(max - min), out_(out) {}

    float side() const { return std::min(std::fabs(size_.x), std::fabs(size_.y)); }

    // Positions are shares of the image, but radius and ring are in the caller's own units; scale
    // them by side() where they should follow the image's size.
    void Box(float x0, float y0, float x1, float y1, Color c, float radius = 0, float ring = 0) {
        out_.push_back({{min_.x + x0 * size_.x, min_.y + y0 * size_.y},
                        {min_.x + x1 * size_.x, min_.y + y1 * size_.y},
                        c,
                        radius,
                        ring});
    }
    // A circle of `r` (a share of the smaller side) round the point x, y.
    void Circle(float x, float y, float r, Color c, float ring = 0) {
        // Centred by each axis but sized by the shorter one, so it stays round: in a 200 by 100
        // image, r = 0.5 gives a radius of 50.
        float px = min_.x + x * size_.x, py = min_.y + y * size_.y, pr = r * side();
        out_.push_back({{px - pr, py - pr}, {px + pr, py + pr}, c, pr, ring});
    }
    void Pill(float x0, float y0, float x1, float y1, Color c, float ring = 0) {
        float w = std::fabs(x1 - x0) * size_.x, h = std::fabs(y1 - y0) * size_.y;
        Box(x0, y0, x1, y1, c, 0.5f * std::min(w, h), ring);
    }

    // A filled polygon, points in the unit square, every point seen from their mean (a star, a
    // slash, a triangle): one shape that the renderer smooths along its own edges.
    void Polygon(std::initializer_list<Vector2> points, Color c) {
        if (points.size() < 3 || points.size() > SpriteShape::kMostCorners) return;
        SpriteShape shape;
        shape.color = c;
        shape.min = {1e30f, 1e30f};
        shape.max = {-1e30f, -1e30f};
        for (Vector2 q : points) {
            const Vector2 at{min_.x + q.x * size_.x, min_.y + q.y * size_.y};
            shape.corner[shape.corners++] = at;
            shape.min = {std::min(shape.min.x, at.x), std::min(shape.min.y, at.y)};
            shape.max = {std::max(shape.max.x, at.x), std::max(shape.max.y, at.y)};
        }
        out_.push_back(shape);
    }
    // A five-pointed star round x, y: outer radius r, inner radius r × 0.42.
    void Star(float x, float y, float r, Color c) {
        Vector2 q[10];
        for (int i = 0; i < 10; ++i) {
            const float angle = 3.14159265f * (0.5f + 0.2f * static_cast<float>(i));
            const float rr = i % 2 ? r * 0.42f : r;
            q[i] = {x + rr * std::cos(angle), y + rr * std::sin(angle)};
        }
        Polygon({q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], q[8], q[9]}, c);
    }
    // A bar from a to b, `width` across.
    void Slash(Vector2 a, Vector2 b, float width, Color c) {
        Vector2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length <= 0) return;
        const Vector2 n{-d.y / length * width * 0.5f, d.x / length * width * 0.5f};
        Polygon({a + n, b + n, b - n, a - n}, c);
    }

  private:
    Vector2 min_, size_;
    std::vector<SpriteShape>& out_;
};

const Color kSlash{0.92f, 0.32f, 0.26f, 1};

const Color kMeat{0.78f, 0.27f, 0.27f, 1};
const Color kMeatDark{0.55f, 0.17f, 0.16f, 1};
const Color kFat{0.97f, 0.9f, 0.8f, 1};
const Color kIconBack{0.2f, 0.15f, 0.12f, 0.9f};

// The catalogue's pictures of the cuts.
bool Crop(const std::string& kind, Sketch& c) {
    if (kind == "Patty") {
        c.Circle(0.5f, 0.5f, 0.42f, kMeatDark);
        c.Circle(0.5f, 0.5f, 0.36f, kMeat);
    } else if (kind == "Sausage") {
        c.Pill(0.08f, 0.3f, 0.92f, 0.7f, Color{0.85f, 0.45f, 0.4f, 1});
        c.Pill(0.2f, 0.52f, 0.8f, 0.6f, Color{0.95f, 0.65f, 0.6f, 1});
    } else if (kind == "Stick") {
        c.Box(0.02f, 0.46f, 0.98f, 0.54f, kFat, 2);
        for (int i = 0; i < 3; ++i) {
            float x = 0.16f + 0.25f * static_cast<float>(i);
            c.Box(x, 0.3f, x + 0.2f, 0.7f, i % 2 ? kMeatDark : kMeat, 4);
        }
    } else if (kind == "Meat") {
        c.Box(0.2f, 0.18f, 0.8f, 0.82f, kMeatDark, 0.3f * c.side());
        c.Box(0.26f, 0.26f, 0.74f, 0.76f, kMeat, 0.25f * c.side());
    } else if (kind == "Ribs") {
        c.Box(0.1f, 0.25f, 0.9f, 0.75f, kMeat, 8);
        for (int i = 0; i < 4; ++i) {
            float x = 0.2f + 0.18f * static_cast<float>(i);
            c.Box(x, 0.12f, x + 0.07f, 0.88f, kFat, 3);
        }
    } else if (kind == "Steak") {
        c.Pill(0.12f, 0.15f, 0.88f, 0.85f, kFat);
        c.Pill(0.16f, 0.2f, 0.84f, 0.78f, kMeat);
    } else if (kind == "MeatSquare") {
        c.Box(0.22f, 0.16f, 0.78f, 0.84f, kMeat, 6);
        c.Box(0.22f, 0.44f, 0.78f, 0.56f, kFat);
    } else if (kind == "TBone") {
        c.Pill(0.08f, 0.18f, 0.92f, 0.82f, kMeat);
        c.Box(0.47f, 0.16f, 0.53f, 0.84f, kFat, 2);
        c.Box(0.2f, 0.66f, 0.53f, 0.72f, kFat, 2);
    } else if (kind == "Brisket") {
        c.Box(0.08f, 0.28f, 0.92f, 0.72f, kMeatDark, 10);
        c.Box(0.12f, 0.34f, 0.88f, 0.58f, kMeat, 8);
        c.Box(0.12f, 0.6f, 0.88f, 0.68f, kFat, 3);
    } else if (kind == "Ham") {
        c.Circle(0.46f, 0.54f, 0.36f, kMeatDark);
        c.Circle(0.46f, 0.54f, 0.29f, Color{0.9f, 0.5f, 0.5f, 1});
        c.Box(0.72f, 0.16f, 0.9f, 0.34f, kFat, 4);
    } else if (kind == "Roast") {
        c.Pill(0.1f, 0.22f, 0.9f, 0.78f, kMeatDark);
        c.Pill(0.16f, 0.3f, 0.84f, 0.7f, kMeat);
        for (int i = 0; i < 3; ++i) {
            float x = 0.3f + 0.2f * static_cast<float>(i);
            c.Box(x, 0.2f, x + 0.04f, 0.8f, kFat, 1);
        }
    } else if (kind == "Hog") {
        c.Pill(0.08f, 0.24f, 0.84f, 0.8f, Color{0.9f, 0.55f, 0.5f, 1});
        c.Circle(0.8f, 0.5f, 0.16f, Color{0.9f, 0.55f, 0.5f, 1});
        c.Circle(0.9f, 0.5f, 0.06f, kMeatDark);
        c.Box(0.2f, 0.14f, 0.28f, 0.3f, kMeatDark, 2);
        c.Box(0.62f, 0.14f, 0.7f, 0.3f, kMeatDark, 2);
    } else {
        c.Circle(0.5f, 0.5f, 0.4f, kMeat);
    }
    return true;
}

}  // namespace

void SpriteLook::Shapes(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                        std::vector<SpriteShape>& out) {
    Sketch c(min, max, out);
    const float soft = std::min(14.0f, 0.3f * c.side());
    if (sprite.rfind("Crop", 0) == 0) {
        // Pictures keep their own colours; the image's alpha still fades them.
        std::size_t first = out.size();
        Crop(sprite.substr(4), c);
        for (std::size_t i = first; i < out.size(); ++i) out[i].color.a *= tint.a;
    } else if (sprite == "EntryLocked" || sprite == "EntryUnlocked") {
        Color card =
            sprite == "EntryLocked" ? Color{0.34f, 0.31f, 0.29f, 1} : Color{0.6f, 0.36f, 0.2f, 1};
        // The darker foot is only the strip the face leaves uncovered (and its corners).
        c.Box(0, 0, 1, 0.3f, Times(Shade(card, 0.7f), tint), soft);
        c.Box(0, 0.04f, 1, 1, Times(card, tint), soft);
    } else if (sprite.rfind("Button", 0) == 0) {
        // A raised button: its darker foot shows below the face.
        c.Box(0, 0, 1, 0.4f, Shade(tint, 0.7f), soft);
        c.Box(0, 0.08f, 1, 1, tint, soft);
    } else if (sprite == "Coin") {
        c.Circle(0.5f, 0.5f, 0.5f, tint);
        c.Circle(0.5f, 0.5f, 0.34f, Shade(tint, 0.78f), 0.06f * c.side());
    } else if (sprite == "HarvestTool") {
        const Color metal = Times(Color{0.82f, 0.84f, 0.88f, 1}, tint);
        c.Circle(0.5f, 0.5f, 0.5f, Times(kIconBack, Color{1, 1, 1, tint.a}));
        // Tongs: two arms hinged at the top, spreading to their gripping ends.
        c.Slash({0.47f, 0.78f}, {0.3f, 0.26f}, 0.08f, metal);
        c.Slash({0.53f, 0.78f}, {0.7f, 0.26f}, 0.08f, metal);
        c.Box(0.22f, 0.2f, 0.36f, 0.3f, metal, 2);
        c.Box(0.64f, 0.2f, 0.78f, 0.3f, metal, 2);
        c.Circle(0.5f, 0.79f, 0.08f, metal);
    } else if (sprite == "Lock") {
        // A padlock: the shackle a thick ring over the body, a keyhole in the body.
        c.Box(0.22f, 0.46f, 0.78f, 0.82f, tint, 0.25f * c.side(), 0.1f * c.side());
        c.Box(0.1f, 0, 0.9f, 0.56f, tint, 0.12f * c.side());
        c.Circle(0.5f, 0.3f, 0.1f, Shade(tint, 0.45f));
    } else if (sprite == "Badge") {
        c.Circle(0.5f, 0.5f, 0.5f, Shade(tint, 0.7f));
        c.Circle(0.5f, 0.5f, 0.42f, tint);
    } else if (sprite == "CardOutline") {
        // A thick ring that follows a card's rounded corners, drawn round the card in hand.
        c.Box(0, 0, 1, 1, tint, soft + 3, 0.05f * c.side());
    } else if (sprite == "MoreLeft" || sprite == "MoreRight") {
        // The strip goes on past this edge: the cards fade into the bar's colour towards it,
        // and a chevron points the way a swipe brings more. Drawn for the right edge, mirrored.
        const bool right = sprite == "MoreRight";
        const auto x = [right](float u) { return right ? u : 1 - u; };
        constexpr int kSteps = 24;
        for (int i = 0; i < kSteps; ++i) {
            const float u0 = static_cast<float>(i) / kSteps, u1 = u0 + 1.0f / kSteps;
            const float a = tint.a * 0.9f * (u1 * u1);
            c.Box(std::min(x(u0), x(u1)), 0, std::max(x(u0), x(u1)), 1,
                  Color{0.16f, 0.11f, 0.09f, a});
        }
        const Color arrow{1.0f, 0.95f, 0.85f, tint.a};
        c.Polygon({{x(0.42f), 0.6f}, {x(0.86f), 0.5f}, {x(0.42f), 0.4f}}, arrow);
    } else if (sprite == "HarvestRing") {
        c.Circle(0.5f, 0.5f, 0.5f, tint, 0.08f * c.side());
    } else if (sprite == "StarOutline") {
        c.Star(0.5f, 0.5f, 0.5f, tint);
        c.Star(0.5f, 0.52f, 0.38f, Times(kIconBack, Color{1, 1, 1, tint.a}));
    } else if (sprite == "StarFill") {
        c.Star(0.5f, 0.52f, 0.38f, tint);
    } else if (sprite == "BarTrack" || sprite == "BarFill") {
        c.Pill(0, 0, 1, 1, tint);
    } else if (sprite == "IconSound" || sprite == "IconSoundOff") {
        c.Box(0, 0, 1, 1, Times(kIconBack, Color{1, 1, 1, tint.a}), soft);
        c.Box(0.2f, 0.38f, 0.36f, 0.62f, tint, 2);  // the speaker
        for (int i = 0; i < 4; ++i) {
            float x = 0.36f + 0.05f * static_cast<float>(i),
                  h = 0.08f + 0.05f * static_cast<float>(i);
            c.Box(x, 0.5f - h, x + 0.05f, 0.5f + h, tint);
        }
        c.Box(0.64f, 0.4f, 0.69f, 0.6f, tint, 2);  // and its sound
        c.Box(0.74f, 0.32f, 0.79f, 0.68f, tint, 2);
        if (sprite == "IconSoundOff") c.Slash({0.2f, 0.82f}, {0.8f, 0.18f}, 0.1f, kSlash);
    } else if (sprite == "IconHaptic" || sprite == "IconHapticOff") {
        c.Box(0, 0, 1, 1, Times(kIconBack, Color{1, 1, 1, tint.a}), soft);
        c.Box(0.36f, 0.2f, 0.64f, 0.8f, tint, 4, 0.05f * c.side());  // a phone
        c.Box(0.2f, 0.35f, 0.25f, 0.65f, tint, 2);                   // shaking
        c.Box(0.75f, 0.35f, 0.8f, 0.65f, tint, 2);
        if (sprite == "IconHapticOff") c.Slash({0.2f, 0.82f}, {0.8f, 0.18f}, 0.1f, kSlash);
    } else if (sprite == "IconUpgrade") {
        c.Box(0, 0, 1, 1, Times(kIconBack, Color{1, 1, 1, tint.a}), soft);
        // An arrow up over a bar: the arrow's head a true triangle, so it reads as "more".
        c.Polygon({{0.2f, 0.52f}, {0.5f, 0.84f}, {0.8f, 0.52f}}, tint);
        c.Box(0.4f, 0.3f, 0.6f, 0.54f, tint);
        c.Box(0.24f, 0.16f, 0.76f, 0.24f, tint, 2);
    } else {
        c.Box(0, 0, 1, 1, tint, sprite.empty() ? 0 : soft);
    }
}

}  // namespace gf
