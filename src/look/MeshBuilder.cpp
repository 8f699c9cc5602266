/*
 * Collects vertices in one shared array and triangle indices in one list per submesh, then lays
 * the lists end to end as one index buffer. Box is made of Quads and Cylinder is an Extrude, and
 * these add their geometry through Vertex and Triangle. Submesh numbers index the lists unchecked,
 * so they must be from 0 to below the count given to the constructor.
 */
#include "look/MeshBuilder.h"

#include <cmath>

namespace gf {

MeshBuilder::MeshBuilder(std::string name, int submeshes)
    : lists_(static_cast<std::size_t>(submeshes)) {
    mesh_.name = std::move(name);
}

// Vertices are never merged: faces that meet at a corner can each give it their own normal.
std::uint32_t MeshBuilder::Vertex(Vector3 p, Vector3 n) {
    mesh_.vertices.push_back({p, n.Normalized()});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::Triangle(int sub, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    auto& l = lists_[static_cast<std::size_t>(sub)];
    l.insert(l.end(), {a, b, c});
}

void MeshBuilder::Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // The order of the corners decides which way the quad faces: (0,0,0), (0,0,1), (1,0,1) gives a
    // normal of +y. The first three must not lie on one line, or there is no direction to take.
    Vector3 n = Cross(b - a, c - a).Normalized();
    auto ia = Vertex(a, n), ib = Vertex(b, n), ic = Vertex(c, n), id = Vertex(d, n);
    Triangle(sub, ia, ib, ic);
    Triangle(sub, ia, ic, id);
}

void MeshBuilder::Box(int top, int side, Vector3 c, Vector3 size, int bottom) {
    Vector3 h = size * 0.5f;
    auto P = [&](float sx, float sy, float sz) {
        return Vector3{c.x + sx * h.x, c.y + sy * h.y, c.z + sz * h.z};
    };
    if (top >= 0) Quad(top, P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1));
    if (bottom >= 0) Quad(bottom, P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1));
    Quad(side, P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1));
    Quad(side, P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1));
    Quad(side, P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1));
    Quad(side, P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1));
}

void MeshBuilder::Extrude(const std::vector<Vector2>& profile, float y0, float y1, float dome,
                          int top, const std::function<int(std::size_t)>& sideOf,
                          bool smoothSides) {
    std::size_t n = profile.size();
    // Every triangle faces out of the slab whichever way the profile goes round (a mesh wound
    // one way throughout can be drawn without its far faces).
    float area = 0;
    // The shoelace sum, twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 2. Only
    // its sign is used.
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = profile[i], b = profile[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    auto face = [&](int sub, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // With a positive area the order centre, i, i + 1 would face down on the top, so the last
        // two corners are swapped.
        if (area > 0)
            Triangle(sub, a, c, b);
        else
            Triangle(sub, a, b, c);
    };
    Vector2 centre{};
    for (auto p : profile) centre = centre + p;
    centre = centre / static_cast<float>(n);
    auto edgeNormal = [&](std::size_t i) {
        Vector2 a = profile[i], b = profile[(i + 1) % n];
        Vector3 e{b.x - a.x, 0, b.y - a.y};
        Vector3 out{e.z, 0, -e.x};
        Vector3 mid{(a.x + b.x) * 0.5f - centre.x, 0, (a.y + b.y) * 0.5f - centre.y};
        // Outside is the side away from the average of the corners, so that point has to lie on
        // the inner side of each edge.
        if (Dot(out, mid) < 0) out = -out;
        return out.Normalized();
    };
    // The top: a fan from the raised centre.
    auto c = Vertex({centre.x, y1 + dome, centre.y}, {0, 1, 0});
    std::vector<std::uint32_t> ring;
    for (std::size_t i = 0; i < n; ++i) {
        // Edge i - 1 is the one before corner i; adding n first keeps the unsigned index from
        // wrapping below 0 (corner 0 of 4 gives edge 3).
        Vector3 out = (edgeNormal(i) + edgeNormal((i + n - 1) % n)).Normalized();
        // The rim's normals lean outwards by about 19 degrees (0.35 to 1), so the top's shading
        // turns towards the edge even when dome is 0.
        ring.push_back(Vertex({profile[i].x, y1, profile[i].y}, Vector3{0, 1, 0} + out * 0.35f));
    }
    for (std::size_t i = 0; i < n; ++i) face(top, c, ring[i], ring[(i + 1) % n]);
    // The walls.
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        Vector3 ni = edgeNormal(i), nj = ni;
        if (smoothSides) {
            // Each corner takes the average of the two edges that meet there, so neighbouring
            // walls agree on its normal and shade as one curve. Without smoothSides each wall
            // keeps its edge's own normal and the corners look sharp.
            ni = (edgeNormal(i) + edgeNormal((i + n - 1) % n)).Normalized();
            nj = (edgeNormal(i) + edgeNormal(j)).Normalized();
        }
        Vector2 a = profile[i], b = profile[j];
        auto a0 = Vertex({a.x, y0, a.y}, ni), a1 = Vertex({a.x, y1, a.y}, ni);
        auto b0 = Vertex({b.x, y0, b.y}, nj), b1 = Vertex({b.x, y1, b.y}, nj);
        int sub = sideOf(i);
        face(sub, a0, b0, b1);
        face(sub, a0, b1, a1);
    }
    // The underside: a flat fan, wound against the walls' lower edges. It is never seen from
    // above, and with it the slab is closed, so its hidden faces cost nothing to draw.
    auto under = Vertex({centre.x, y0, centre.y}, {0, -1, 0});
    std::vector<std::uint32_t> base;
    for (std::size_t i = 0; i < n; ++i)
        base.push_back(Vertex({profile[i].x, y0, profile[i].y}, {0, -1, 0}));
    // Goes round the opposite way to the top's fan, so that face turns it downwards.
    for (std::size_t i = 0; i < n; ++i) face(sideOf(i), under, base[(i + 1) % n], base[i]);
}

void MeshBuilder::Cylinder(int sub, float x, float z, float radius, float y0, float y1,
                           int segments) {
    std::vector<Vector2> ring;
    for (int i = 0; i < segments; ++i) {
        // The last point stops one step short of the full turn, as Extrude joins it to the first:
        // 4 segments give 0, 90, 180 and 270 degrees.
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back({x + std::cos(a) * radius, z + std::sin(a) * radius});
    }
    Extrude(ring, y0, y1, 0, sub, [sub](std::size_t) { return sub; });
}

MeshData MeshBuilder::Finish() {
    for (auto& l : lists_) {
        // The range starts where the indices end before this list is added: lists of 6 and 12 give
        // (0, 6) and (6, 12). An empty list still gets a range, so submesh numbers keep their
        // places.
        Submesh s{static_cast<std::uint32_t>(mesh_.indices.size()),
                  static_cast<std::uint32_t>(l.size())};
        mesh_.indices.insert(mesh_.indices.end(), l.begin(), l.end());
        mesh_.submeshes.push_back(s);
    }
    // The mesh is moved out, so this is the last call on a builder.
    return std::move(mesh_);
}

}  // namespace gf
