#include "look/CutIcon.h"

#include "look/Surfaces.h"

namespace gf {

std::shared_ptr<const MeshIcon> CutIcon::Make(const std::string& mesh, Color raw, Color cooked,
                                              Vector3 body) {
    auto icon = std::make_shared<MeshIcon>();
    icon->mesh = mesh;
    // No ready ring round a picture: the outline stays 0 wide.
    icon->materials = Surfaces::Cut(raw, cooked, Color::Clear());
    icon->materials[0]->SetFloat(Material::kBlend, kCooked);
    // A card is wider than it is tall: a cut that runs along the rows lies across it instead.
    icon->size = body.z > body.x ? Vector3{body.z, body.y, body.x} : body;
    icon->yaw = kYaw;
    icon->pitch = kPitch;
    return icon;
}

}  // namespace gf
