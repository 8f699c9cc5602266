// One piece of a UI sprite as the renderer draws it: a rounded rectangle, a circle or a ring
// in screen pixels. A sprite is a few of these, drawn in order.
#pragma once

#include "platform/math.h"

namespace gf::gl {

struct SpriteShape {
    Vector2 min, max;  // screen pixels
    Color color;
    float radius = 0;  // corner radius; half the smaller side makes a circle or a pill
    float ring = 0;    // > 0: only an outline this many pixels thick
};

}  // namespace gf::gl
