/*
 * Finds the triangles that cover one pixel's centre, takes each one's alpha from its vertices or
 * from a rounded box's distance, and blends the alphas in list order.
 */
#include "support/UiRaster.h"

#include <algorithm>
#include <cmath>

namespace gf::test {

namespace {

// The shape program's coverage at `uv` from the shape's centre.
float ShapeCoverage(const UiVertex& v, float u, float w, float pixelsPerUnit) {
    // How far the point lies past the corner circle's centre on each axis; when both are negative
    // the larger one gives the depth inside.
    const float dx = std::fabs(u) - (v.hw - v.radius), dy = std::fabs(w) - (v.hh - v.radius);
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    float dist = outside + std::min(std::max(dx, dy), 0.0f) - v.radius;
    // Keeps only a band inside the edge: with ring 4, dist -2 stays -2 and is covered, dist -6
    // becomes 2 and is not.
    if (v.ring > 0) dist = std::fabs(dist + 0.5f * v.ring) - 0.5f * v.ring;
    // The edge itself gives half cover, and the fade is one device pixel wide.
    return std::clamp(0.5f - dist * std::max(1.0f, pixelsPerUnit), 0.0f, 1.0f);
}

}  // namespace

float UiCoverage(const DrawList& list, int x, int y, float pixelsPerUnit) {
    const float px = (static_cast<float>(x) + 0.5f) / pixelsPerUnit;
    const float py = (static_cast<float>(y) + 0.5f) / pixelsPerUnit;
    float covered = 0;
    for (const UiRun& run : list.uiRuns) {
        if (run.kind == UiKind::Text) continue;
        for (std::uint32_t i = run.first; i + 2 < run.first + run.count; i += 3) {
            const UiVertex& a = list.uiVertices[i];
            const UiVertex& b = list.uiVertices[i + 1];
            const UiVertex& c = list.uiVertices[i + 2];
            // Signed; dividing the weights by it makes either winding work.
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (area == 0) continue;
            // Barycentric weights of the pixel's centre; inside when none is negative.
            const float wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
            const float wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
            const float wc = 1 - wa - wb;
            if (wa < 0 || wb < 0 || wc < 0) continue;
            float alpha = wa * a.a + wb * b.a + wc * c.a;
            if (run.kind == UiKind::Shape)
                alpha = a.a * ShapeCoverage(a, wa * a.u + wb * b.u + wc * c.u,
                                            wa * a.v + wb * b.v + wc * c.v, pixelsPerUnit);
            // Two layers of 0.5 give 0.75.
            covered = covered * (1 - alpha) + alpha;
        }
    }
    return covered;
}

}  // namespace gf::test
