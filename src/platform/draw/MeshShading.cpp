#include "platform/draw/MeshShading.h"

#include <algorithm>

namespace gf {

bool MeshShading::Submesh(const MeshData& mesh, std::size_t i,
                          const std::vector<MaterialRef>& materials, const Color* flat,
                          Surface& surface, Color& color, float& marks, float& unlit) {
    const gf::Submesh& sub = mesh.submeshes[i];
    if (sub.count == 0) return false;
    const Material* m = i < materials.size() ? materials[i].get() : nullptr;
    if (m && m->shading == Shading::Outline) return false;  // a hull, not a surface
    // A see-through surface has no hull: the hull would show through it.
    if (flat && m && m->color().a < 1.0f) return false;
    surface = Surface::Plain;
    color = Color::White();
    marks = 0;
    unlit = flat || (m && m->shading == Shading::Glow) ? 1.0f : 0.0f;
    if (flat) {
        color = *flat;
    } else if (m) {
        color = m->color();
        if (m->shading == Shading::Striped) surface = Surface::Striped;
        if (m->shading == Shading::Hatched) {
            marks = std::clamp(m->GetFloat(Material::kBlend), 0.0f, 1.0f);
            color = Lerp(color, m->GetColor(Material::kBlendColor), marks);
            // No hatching yet: the plain program draws it for less.
            surface = marks < 0.01f ? Surface::Plain : Surface::Hatched;
        }
    }
    return true;
}

void MeshShading::NormalMatrix(const Matrix4& model, float (&out)[9]) {
    const Matrix4 inverse = model.Inverse();
    // The transpose of the inverse, its upper 3×3, column by column.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inverse.at(c, r);
}

}  // namespace gf
