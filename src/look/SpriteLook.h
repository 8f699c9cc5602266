// What the game's UI sprites look like, known by their names ("Coin", "ButtonGreen", "CropPatty",
// ...): a few rounded rectangles, circles and rings in the image's rectangle, tinted by the image's
// colour. The game ships no pictures; this is its drawing of them, in the flat style of the
// rest of the screen. The names are those of look/SpriteNames.h, which the builders hold every
// image to; "Panel" (and a name the drawing does not know) is a plain rounded rectangle in the
// image's colour. Pure geometry, no GL.
#pragma once

#include <string>
#include <vector>

#include "platform/looks.h"

namespace gf {

class SpriteLook {
  public:
    // Appends the shapes of `sprite` drawn in min..max with the image's colour `tint`.
    static void Shapes(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                       std::vector<SpriteShape>& out);
};

}  // namespace gf
