// Which of a mesh's triangles can be seen: a closed mesh (every edge shared by two triangles
// that run it in opposite directions, once its vertices are welded where they meet) is seen
// only from its outside, so the faces turned away need not be drawn; an open one (a quad, a
// blade of grass, a shell) can be seen from behind and keeps both sides. A software rasteriser
// pays for every triangle it sets up, so culling the far half of every closed mesh halves the
// triangles of most of a frame. Pure geometry, no GL.
#pragma once

#include <cstdint>

#include "platform/looks.h"

namespace gf {

enum class Facing : unsigned char {
    Open,     // drawn from both sides
    Outward,  // closed, its triangles counter-clockwise seen from outside
    Inward,   // closed, wound the other way round
};

// The whole mesh's facing.
Facing FacingOf(const MeshData& mesh);
// How submesh `submesh` can be drawn: as the whole mesh when that is closed, else as the
// submesh's own triangles on their own (the closed bars of an open grate).
Facing FacingOf(const MeshData& mesh, std::uint32_t submesh);

}  // namespace gf
