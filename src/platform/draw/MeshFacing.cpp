#include "platform/draw/MeshFacing.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

namespace gf {

namespace {

// A vertex's place, to a hundred-thousandth of a unit: the builders split vertices where a
// face's normal changes, and the split copies meet in one place.
using Place = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

Place PlaceOf(Vector3 p) {
    auto q = [](float v) { return static_cast<std::int64_t>(v * 1e5f + (v < 0 ? -0.5f : 0.5f)); };
    return {q(p.x), q(p.y), q(p.z)};
}

Facing FacingOfTriangles(const MeshData& mesh, std::size_t first, std::size_t end);

}  // namespace

Facing FacingOf(const MeshData& mesh) {
    return FacingOfTriangles(mesh, 0, mesh.indices.size());
}

Facing FacingOf(const MeshData& mesh, std::uint32_t submesh) {
    const Facing whole = FacingOf(mesh);
    if (whole != Facing::Open || submesh >= mesh.submeshes.size()) return whole;
    const Submesh& sub = mesh.submeshes[submesh];
    return FacingOfTriangles(mesh, sub.first,
                             std::min<std::size_t>(sub.first + sub.count, mesh.indices.size()));
}

namespace {

// The piece a welded vertex belongs to: pieces are the parts of a mesh that share no edge (the
// legs and the top of a table), each closed or not, each wound one way or the other.
std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
}

Facing FacingOfTriangles(const MeshData& mesh, std::size_t first, std::size_t end) {
    std::map<Place, std::uint32_t> places;
    std::vector<std::uint32_t> welded(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        welded[i] = places
                        .emplace(PlaceOf(mesh.vertices[i].position),
                                 static_cast<std::uint32_t>(places.size()))
                        .first->second;
    std::vector<std::uint32_t> parent(places.size());
    for (std::uint32_t v = 0; v < parent.size(); ++v) parent[v] = v;
    // Each edge's runs: +1 one way, -1 the other; a closed mesh leaves every edge at zero.
    std::unordered_map<std::uint64_t, int> runs;
    std::vector<std::size_t> triangles;
    for (std::size_t k = first; k + 2 < end; k += 3) {
        std::uint32_t v[3];
        for (int j = 0; j < 3; ++j) {
            const std::uint32_t index = mesh.indices[k + static_cast<std::size_t>(j)];
            if (index >= welded.size()) return Facing::Open;
            v[j] = welded[index];
        }
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;  // no area
        triangles.push_back(k);
        for (int j = 0; j < 3; ++j) {
            const std::uint32_t a = v[j], b = v[(j + 1) % 3];
            const std::uint64_t low = a < b ? a : b, high = a < b ? b : a;
            runs[(high << 32) | low] += a < b ? 1 : -1;
            parent[Root(parent, a)] = Root(parent, b);
        }
    }
    if (triangles.empty()) return Facing::Open;
    for (const auto& [edge, count] : runs)
        if (count != 0) return Facing::Open;
    // Every piece's volume has one sign, or the mesh is seen from both sides somewhere.
    std::unordered_map<std::uint32_t, double> volumes;
    for (std::size_t k : triangles) {
        const Vector3 a = mesh.vertices[mesh.indices[k]].position;
        const Vector3 b = mesh.vertices[mesh.indices[k + 1]].position;
        const Vector3 c = mesh.vertices[mesh.indices[k + 2]].position;
        volumes[Root(parent, welded[mesh.indices[k]])] += static_cast<double>(Dot(a, Cross(b, c)));
    }
    bool outward = false, inward = false;
    for (const auto& [piece, volume] : volumes) {
        if (volume > 1e-9)
            outward = true;
        else if (volume < -1e-9)
            inward = true;
        else
            return Facing::Open;  // flat, closed on itself: both sides show
    }
    if (outward && inward) return Facing::Open;
    return outward ? Facing::Outward : Facing::Inward;
}

}  // namespace

}  // namespace gf
