// A mesh as the renderer draws it: vertices with normals, triangles as indices, and the
// triangles cut into submeshes. Submesh i is drawn with its renderer's material i.
// Pure geometry, no GL, so whoever builds meshes builds anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gf::gl {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct Submesh {
    std::uint32_t first = 0;  // into indices
    std::uint32_t count = 0;
};

struct MeshData {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;
};

}  // namespace gf::gl
