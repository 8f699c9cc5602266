// What a UI sprite looks like, known by its name ("Coin", "ButtonGreen", "CropPatty", ...):
// a few rounded rectangles, circles and rings in the image's rectangle, tinted by the image's
// colour. The game ships no pictures; this is its drawing of them, in the flat style of the
// rest of the screen. An unknown name is a plain rounded rectangle in the image's colour.
// Pure geometry, no GL.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace gf::gl {

struct SpriteShape {
    Vector2 min, max;  // screen pixels
    Color color;
    float radius = 0;  // corner radius; half the smaller side makes a circle or a pill
    float ring = 0;    // > 0: only an outline this many pixels thick
};

class SpriteLook {
  public:
    // Appends the shapes of `sprite` drawn in min..max with the image's colour `tint`.
    static void Shapes(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                       std::vector<SpriteShape>& out);
};

}  // namespace gf::gl
