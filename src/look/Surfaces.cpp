/*
 * Builds the materials for cuts and grill cells, giving each its shading kind and starting
 * parameters; both blend and outline width start at 0.
 */
#include "look/Surfaces.h"

namespace gf {

namespace {
// Scales the colour channels and keeps alpha: a red of 0.8 at 0.85 becomes 0.68.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
}  // namespace

std::vector<MaterialRef> Surfaces::Cut(Color raw, Color cooked, Color outline) {
    auto top = MakeMaterial("CropTop", raw, Shading::Hatched);
    top->SetColor(Material::kBlendColor, cooked);
    top->SetFloat(Material::kBlend, 0);
    auto ring = MakeMaterial("CropOutline", outline, Shading::Outline);
    ring->SetColor(Material::kOutlineColor, outline);
    ring->SetFloat(Material::kOutlineWidth, 0);
    return {top, MakeMaterial("CropSide", Shade(raw, 0.85f)),
            MakeMaterial("CropFat", Color{0.96f, 0.9f, 0.82f, 1}), ring};
}

MaterialRef Surfaces::Grill(Color color) {
    return MakeMaterial("Grill", color, Shading::Striped);
}

}  // namespace gf
