/*
 * Turns the instances of one submesh into world-space vertices, a look for each vertex and one
 * index list, and reports which ranges changed. Update drives it: a new mesh or submesh goes
 * through Prepare, then placements and looks are compared separately with what was last built and
 * painted. Instance i owns the used_.size() entries from i * used_.size() in both vertices_ and
 * looks_, and the reported ranges and the indices rely on that layout. A mesh is recognised by its
 * address alone, so its contents must stay fixed while a batch holds it.
 */
#include "platform/draw/BakedBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace gf {

namespace {

// Compared by bytes, so 0 against -0 counts as a change and merely causes a rebuild.
bool Same(const Matrix4& a, const Matrix4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

BakedLook LookOf(const MeshInstance& in) {
    BakedLook look;
    const float channels[4] = {in.color.r, in.color.g, in.color.b, in.color.a};
    // Clamping comes first so the rounded value fits a byte: 0.5 gives 128, and 1.7 gives 255.
    for (int c = 0; c < 4; ++c)
        look.color[c] =
            static_cast<std::uint8_t>(std::lround(std::clamp(channels[c], 0.0f, 1.0f) * 255));
    look.marks = in.marks;
    look.inflate = in.inflate;
    look.unlit = in.unlit;
    return look;
}

bool Same(const BakedLook& a, const BakedLook& b) {
    return std::memcmp(a.color, b.color, sizeof a.color) == 0 && a.marks == b.marks &&
           a.inflate == b.inflate && a.unlit == b.unlit;
}

// Whether the placement's 3×3 part flips handedness (a negative scale on one axis).
bool Mirrors(const Matrix4& m) {
    const Vector3 x{m.at(0, 0), m.at(1, 0), m.at(2, 0)};
    const Vector3 y{m.at(0, 1), m.at(1, 1), m.at(2, 1)};
    const Vector3 z{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    // The triple product is the determinant of the 3×3 part: a scale of (-1, 1, 1) makes it
    // negative, while two flipped axes cancel out and leave it positive.
    return Dot(x, Cross(y, z)) < 0;
}

}  // namespace

void BakedBatch::Prepare(const MeshData& mesh, std::uint32_t submesh) {
    mesh_ = &mesh;
    submesh_ = submesh;
    used_.clear();
    triangles_.clear();
    models_.clear();
    mirrored_.clear();
    painted_.clear();
    vertices_.clear();
    looks_.clear();
    indices_.clear();
    // A submesh out of range leaves used_ empty, so the batch then holds instances but no
    // geometry.
    if (submesh >= mesh.submeshes.size()) return;
    const Submesh& sub = mesh.submeshes[submesh];
    std::unordered_map<std::uint32_t, std::uint32_t> at;
    const std::size_t end = std::min<std::size_t>(sub.first + sub.count, mesh.indices.size());
    // An incomplete triangle at the end is left out: seven indices from 0 give triangles at 0 and
    // 3 only.
    for (std::size_t k = sub.first; k + 2 < end; k += 3) {
        std::uint32_t t[3];
        bool valid = true;
        for (int j = 0; j < 3; ++j) {
            t[j] = mesh.indices[k + static_cast<std::size_t>(j)];
            valid = valid && t[j] < mesh.vertices.size();
        }
        // The whole triangle goes when one index is out of range, so triangles_ stays in groups of
        // three.
        if (!valid) continue;
        for (std::uint32_t v : t) {
            // Vertices are renumbered in the order they first appear: triangles (5, 9, 2) and (2,
            // 9, 6) give used_ {5, 9, 2, 6} and triangles_ {0, 1, 2, 2, 1, 3}.
            auto [it, added] = at.emplace(v, static_cast<std::uint32_t>(used_.size()));
            if (added) used_.push_back(v);
            triangles_.push_back(it->second);
        }
    }
}

// Writes in place, so vertices_ must already have room for this instance. Matrices are read column
// by column, with the translation in m[12] to m[14]; normals go through their own matrix and are
// normalised again because scale changes their length.
void BakedBatch::Build(std::size_t instance, const MeshInstance& in) {
    const float* n = in.normal;
    BakedVertex* out = vertices_.data() + instance * used_.size();
    for (std::size_t i = 0; i < used_.size(); ++i) {
        const MeshVertex& v = mesh_->vertices[used_[i]];
        const Matrix4& m = in.model;
        const Vector3 p = v.position;
        out[i].position = {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
                           m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
                           m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
        const Vector3 q = v.normal;
        out[i].normal =
            Vector3{n[0] * q.x + n[3] * q.y + n[6] * q.z, n[1] * q.x + n[4] * q.y + n[7] * q.z,
                    n[2] * q.x + n[5] * q.y + n[8] * q.z}
                .Normalized();
        out[i].local = p;
    }
}

void BakedBatch::Paint(std::size_t instance, const MeshInstance& in) {
    painted_[instance] = LookOf(in);
    std::fill_n(looks_.begin() + static_cast<std::ptrdiff_t>(instance * used_.size()), used_.size(),
                painted_[instance]);
}

void BakedBatch::BuildIndices() {
    indices_.resize(triangles_.size() * models_.size());
    std::uint32_t* out = indices_.data();
    for (std::size_t i = 0; i < models_.size(); ++i) {
        // With four vertices an instance, instance 2 starts at 8, so triangle (0, 1, 2) becomes 8,
        // 9, 10, or 8, 10, 9 when mirrored.
        const auto base = static_cast<std::uint32_t>(i * used_.size());
        for (std::size_t k = 0; k < triangles_.size(); k += 3) {
            // A mirrored placement turns the winding round; put it back.
            *out++ = base + triangles_[k];
            *out++ = base + triangles_[mirrored_[i] ? k + 2 : k + 1];
            *out++ = base + triangles_[mirrored_[i] ? k + 1 : k + 2];
        }
    }
}

BakedBatch::Changes BakedBatch::Update(const MeshData& mesh, std::uint32_t submesh,
                                       std::span<const MeshInstance> instances) {
    Changes changes;
    if (&mesh != mesh_ || submesh != submesh_) Prepare(mesh, submesh);
    const std::size_t count = instances.size(), per = used_.size();
    std::size_t first = count, last = 0;  // the instances built again, first..last
    if (count != models_.size()) {
        // Placed anew from the first instance that differs: an object added or taken away
        // changes the batch from its place in the order onwards.
        std::size_t same = 0;
        while (same < std::min(count, models_.size()) && Same(models_[same], instances[same].model))
            ++same;
        models_.resize(count);
        mirrored_.resize(count);
        vertices_.resize(count * per);
        // Taking the third of five instances away keeps the first two and builds the remaining two
        // again. Dropping only the last builds no vertices, yet the indices still have to shrink.
        for (std::size_t i = same; i < count; ++i) {
            models_[i] = instances[i].model;
            mirrored_[i] = Mirrors(models_[i]);
            Build(i, instances[i]);
        }
        first = same;
        last = count;
        changes.indices = true;
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            if (Same(models_[i], instances[i].model)) continue;
            models_[i] = instances[i].model;
            const bool mirrored = Mirrors(models_[i]);
            if (mirrored != mirrored_[i]) changes.indices = true;
            mirrored_[i] = mirrored;
            Build(i, instances[i]);
            first = std::min(first, i);
            // The range reported is one span: if instances 1 and 4 moved, it covers 1 to 4,
            // unchanged ones in between included.
            last = i + 1;
        }
    }
    if (changes.indices) BuildIndices();
    if (first < last) {
        changes.firstVertex = first * per;
        changes.vertexCount = (last - first) * per;
    }
    // The looks: an instance whose look changed, or that is new, is painted again.
    const std::size_t painted = painted_.size();
    painted_.resize(count);
    looks_.resize(count * per);
    first = count;
    last = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < painted && Same(painted_[i], LookOf(instances[i]))) continue;
        Paint(i, instances[i]);
        first = std::min(first, i);
        last = i + 1;
    }
    if (first < last) {
        changes.firstLook = first * per;
        changes.lookCount = (last - first) * per;
    }
    return changes;
}

}  // namespace gf
