// How the UI cuts a rounded rectangle for drawing: the part more than a pixel inside its edge
// and its corners' rounding is fully covered and takes the plain shader; only the rim and the
// corners need the shader that works out the soft edge. The pieces cover the rectangle once
// each, without overlapping, so a translucent shape blends exactly as when drawn whole.
// Pure geometry, no GL.
#pragma once

#include <vector>

#include "platform/math.h"

namespace gf {

struct ShapePiece {
    Vector2 min, max;
    bool flat = false;  // fully covered: no edge to soften
};

class ShapePieces {
  public:
    // How far inside the edge coverage is whole, in screen units (the soft step is one wide).
    static constexpr float kEdge = 1.0f;
    // Below this area (screen units squared) a shape stays whole: its few pixels cost less
    // than the extra triangles would.
    static constexpr float kMinSplitArea = 4096.0f;
    // Appends the pieces of the rectangle min..max (min below max) with corners of `radius`
    // (at most half the smaller side); a ring, a small shape, or one with no inside, is one
    // piece that is not flat.
    static void Split(Vector2 min, Vector2 max, float radius, float ring,
                      std::vector<ShapePiece>& out);
};

}  // namespace gf
