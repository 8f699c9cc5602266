#include "platform/draw/SoftMesh.h"

#include <algorithm>
#include <cmath>

namespace gf {

namespace {
struct Bounds {
    Vector3 min{1e30f, 1e30f, 1e30f}, max{-1e30f, -1e30f, -1e30f};
    void Add(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    Vector3 size() const { return max - min; }
    Vector3 centre() const { return (min + max) * 0.5f; }
};

Matrix4 Transposed(const Matrix4& m) {
    Matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.at(r, c) = m.at(c, r);
    return t;
}
}  // namespace

Matrix4 SoftMesh::Fit(const MeshData& mesh, const std::vector<Vector3>& restLattice) {
    if (restLattice.empty() || mesh.vertices.empty()) return Matrix4{};
    Bounds body, shape;
    for (Vector3 p : restLattice) body.Add(p);
    for (const MeshVertex& v : mesh.vertices) shape.Add(v.position);
    Vector3 b = body.size(), m = shape.size();
    // A long mesh on a body that is long the other way is turned a quarter first.
    const bool turn =
        (b.z > b.x * 1.2f && m.x > m.z * 1.2f) || (b.x > b.z * 1.2f && m.z > m.x * 1.2f);
    if (turn) std::swap(m.x, m.z);
    auto ratio = [](float want, float have) { return have > 1e-4f ? want / have : 1.0f; };
    float sx = ratio(b.x, m.x), sz = ratio(b.z, m.z);
    // Height goes halfway (geometrically) from the mesh's own proportions to the body's
    // thickness, and never past the narrower side, so a long body does not turn into a tall one.
    float sy = std::min(std::min(sx, sz), std::sqrt(std::min(sx, sz) * ratio(b.y, m.y)));
    Vector3 c = shape.centre();
    Vector3 rest{c.x, shape.min.y, c.z};  // the mesh sits on the body's floor, centred
    Matrix4 toOrigin;
    toOrigin.at(0, 3) = -rest.x;
    toOrigin.at(1, 3) = -rest.y;
    toOrigin.at(2, 3) = -rest.z;
    Matrix4 quarter;
    if (turn) {
        quarter.at(0, 0) = 0;
        quarter.at(0, 2) = 1;
        quarter.at(2, 0) = -1;
        quarter.at(2, 2) = 0;
    }
    Matrix4 place;
    place.at(0, 0) = sx;
    place.at(1, 1) = sy;
    place.at(2, 2) = sz;
    Vector3 floor = body.centre();
    place.at(0, 3) = floor.x;
    place.at(1, 3) = body.min.y;
    place.at(2, 3) = floor.z;
    return place * quarter * toOrigin;
}

bool SoftMesh::Bend(const MeshData& mesh, const Matrix4& meshToWorld, const Matrix4& localToWorld,
                    const std::vector<Vector3>& restLattice,
                    const std::vector<Vector3>& bentLattice, std::vector<MeshVertex>& out) {
    if (restLattice.empty() || restLattice.size() != bentLattice.size()) return false;
    const std::size_t points = restLattice.size();
    std::vector<Vector3> restWorld(points), moved(points);
    for (std::size_t k = 0; k < points; ++k) {
        restWorld[k] = localToWorld.MultiplyPoint(restLattice[k]);
        moved[k] = bentLattice[k] - restWorld[k];
    }
    // Distances are taken at rest, in world units, so a vertex keeps the same neighbours
    // however far the body has bent.
    const Matrix4 normalMatrix = Transposed(meshToWorld.Inverse());
    out.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 at = meshToWorld.MultiplyPoint(mesh.vertices[i].position);
        Vector3 sum{};
        float weights = 0;
        for (std::size_t k = 0; k < points; ++k) {
            float d = (restWorld[k] - at).SqrLength();
            float w = 1.0f / (d * d + 1e-4f);
            sum += moved[k] * w;
            weights += w;
        }
        out[i].position = weights > 0 ? at + sum / weights : at;
        out[i].normal = normalMatrix.MultiplyVector(mesh.vertices[i].normal).Normalized();
    }
    return true;
}

}  // namespace gf
