// How a renderer's submesh is shaded by the mesh programs: the surface kind, colour, hatching
// and light its material asks for, and the normals' matrix of a placement. The frame's meshes
// and the icon atlas's pictures are shaded by the same rules, so a picture looks like the thing.
// Pure data, no GL.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/render.h"

namespace gf {

class MeshShading {
  public:
    // How submesh i of a renderer with `materials` is shaded (in `flat`, unlit, for an outline
    // hull); false when it is not drawn as a surface.
    static bool Submesh(const MeshData& mesh, std::size_t i,
                        const std::vector<MaterialRef>& materials, const Color* flat,
                        Surface& surface, Color& color, float& marks, float& unlit);
    // The inverse transpose of `model`'s upper 3×3, column by column.
    static void NormalMatrix(const Matrix4& model, float (&out)[9]);
};

}  // namespace gf
