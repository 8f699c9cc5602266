/*
 * Cuts a rectangle into at most eleven pieces: three flat ones inside, four corners and four thin
 * sides.
 */
#include "platform/draw/ShapePieces.h"

#include <algorithm>

namespace gf {

void ShapePieces::Split(Vector2 min, Vector2 max, float radius, float ring,
                        std::vector<ShapePiece>& out) {
    auto Piece = [&](bool flat, float x0, float y0, float x1, float y1) {
        // Empty strips are dropped here: with a radius of 1, r equals kEdge and the flat bands
        // above and below the middle have no height.
        if (x1 > x0 && y1 > y0) out.push_back({{x0, y0}, {x1, y1}, flat});
    };
    const float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    const float r = std::max(radius, kEdge);
    // 4 * hw * hh is the full area: 64 by 64 gives exactly 4096 and is still split if the radius
    // is below 32.
    if (ring > 0 || hw <= r || hh <= r || 4 * hw * hh < kMinSplitArea) {
        Piece(false, min.x, min.y, max.x, max.y);
        return;
    }
    Piece(true, min.x + kEdge, min.y + r, max.x - kEdge, max.y - r);
    Piece(true, min.x + r, min.y + kEdge, max.x - r, min.y + r);
    Piece(true, min.x + r, max.y - r, max.x - r, max.y - kEdge);
    Piece(false, min.x, min.y, min.x + r, min.y + r);  // the corners
    Piece(false, max.x - r, min.y, max.x, min.y + r);
    Piece(false, min.x, max.y - r, min.x + r, max.y);
    Piece(false, max.x - r, max.y - r, max.x, max.y);
    Piece(false, min.x, min.y + r, min.x + kEdge, max.y - r);  // and the sides
    Piece(false, max.x - kEdge, min.y + r, max.x, max.y - r);
    Piece(false, min.x + r, min.y, max.x - r, min.y + kEdge);
    Piece(false, min.x + r, max.y - kEdge, max.x - r, max.y);
}

}  // namespace gf
