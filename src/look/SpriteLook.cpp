#include "look/SpriteLook.h"

#include <algorithm>
#include <cmath>

namespace gf {

namespace {

using gl::SpriteShape;

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Shapes placed in the unit square of the image (0,0 bottom-left, 1,1 top-right).
class Sketch {
  public:
    Sketch(Vector2 min, Vector2 max, std::vector<SpriteShape>& out)
        : min_(min), size_(max - min), out_(out) {}

    float side() const { return std::min(std::fabs(size_.x), std::fabs(size_.y)); }

    void Box(float x0, float y0, float x1, float y1, Color c, float radius = 0, float ring = 0) {
        out_.push_back({{min_.x + x0 * size_.x, min_.y + y0 * size_.y},
                        {min_.x + x1 * size_.x, min_.y + y1 * size_.y},
                        c,
                        radius,
                        ring});
    }
    // A circle of `r` (a share of the smaller side) round the point x, y.
    void Circle(float x, float y, float r, Color c, float ring = 0) {
        float px = min_.x + x * size_.x, py = min_.y + y * size_.y, pr = r * side();
        out_.push_back({{px - pr, py - pr}, {px + pr, py + pr}, c, pr, ring});
    }
    void Pill(float x0, float y0, float x1, float y1, Color c, float ring = 0) {
        float w = std::fabs(x1 - x0) * size_.x, h = std::fabs(y1 - y0) * size_.y;
        Box(x0, y0, x1, y1, c, 0.5f * std::min(w, h), ring);
    }

  private:
    Vector2 min_, size_;
    std::vector<SpriteShape>& out_;
};

const Color kMeat{0.78f, 0.27f, 0.27f, 1};
const Color kMeatDark{0.55f, 0.17f, 0.16f, 1};
const Color kFat{0.97f, 0.9f, 0.8f, 1};
const Color kIconBack{0.2f, 0.15f, 0.12f, 0.9f};

// The catalogue's pictures of the eight cuts.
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
    } else {
        c.Circle(0.5f, 0.5f, 0.4f, kMeat);
    }
    return true;
}

}  // namespace

void SpriteLook::Shapes(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                        std::vector<gl::SpriteShape>& out) {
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
        c.Box(0.34f, 0.24f, 0.42f, 0.74f, metal, 3);  // the tongs' two arms
        c.Box(0.58f, 0.24f, 0.66f, 0.74f, metal, 3);
        c.Pill(0.34f, 0.7f, 0.66f, 0.8f, metal);
        c.Box(0.3f, 0.2f, 0.44f, 0.28f, metal, 2);  // and their grips
        c.Box(0.56f, 0.2f, 0.7f, 0.28f, metal, 2);
    } else if (sprite == "HarvestRing" || sprite == "StarOutline") {
        c.Circle(0.5f, 0.5f, 0.5f, tint, 0.08f * c.side());
    } else if (sprite == "StarFill") {
        c.Circle(0.5f, 0.5f, 0.5f, tint);
    } else if (sprite == "BarTrack" || sprite == "BarFill") {
        c.Pill(0, 0, 1, 1, tint);
    } else if (sprite == "IconSound") {
        c.Box(0, 0, 1, 1, Times(kIconBack, Color{1, 1, 1, tint.a}), soft);
        c.Box(0.2f, 0.38f, 0.36f, 0.62f, tint, 2);  // the speaker
        for (int i = 0; i < 4; ++i) {
            float x = 0.36f + 0.05f * static_cast<float>(i),
                  h = 0.08f + 0.05f * static_cast<float>(i);
            c.Box(x, 0.5f - h, x + 0.05f, 0.5f + h, tint);
        }
        c.Box(0.64f, 0.4f, 0.69f, 0.6f, tint, 2);  // and its sound
        c.Box(0.74f, 0.32f, 0.79f, 0.68f, tint, 2);
    } else if (sprite == "IconHaptic") {
        c.Box(0, 0, 1, 1, Times(kIconBack, Color{1, 1, 1, tint.a}), soft);
        c.Box(0.36f, 0.2f, 0.64f, 0.8f, tint, 4, 0.05f * c.side());  // a phone
        c.Box(0.2f, 0.35f, 0.25f, 0.65f, tint, 2);                   // shaking
        c.Box(0.75f, 0.35f, 0.8f, 0.65f, tint, 2);
    } else if (sprite == "IconUpgrade") {
        c.Box(0, 0, 1, 1, Times(kIconBack, Color{1, 1, 1, tint.a}), soft);
        c.Box(0.43f, 0.2f, 0.57f, 0.58f, tint, 2);  // an arrow up
        for (int i = 0; i < 5; ++i) {
            float y = 0.5f + 0.06f * static_cast<float>(i),
                  w = 0.25f - 0.05f * static_cast<float>(i);
            c.Box(0.5f - w, y, 0.5f + w, y + 0.06f, tint);
        }
    } else {
        c.Box(0, 0, 1, 1, tint, sprite.empty() ? 0 : soft);
    }
}

}  // namespace gf
