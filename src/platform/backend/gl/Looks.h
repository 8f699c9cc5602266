// What things look like, as the renderer asks for them: the mesh a renderer names, the shapes
// of a UI sprite, the preset of a particle effect. The renderer knows no names of its own; the
// game hands it one of these, and it must outlive the renderer.
#pragma once

#include <string>
#include <vector>

#include "platform/backend/gl/MeshData.h"
#include "platform/backend/gl/ParticlePreset.h"
#include "platform/backend/gl/SpriteShape.h"

namespace gf::gl {

class Looks {
  public:
    virtual ~Looks() = default;

    // The mesh of that name; an unknown name still gets some mesh, never nothing.
    virtual const MeshData& Mesh(const std::string& name) const = 0;
    // Appends the shapes of `sprite` drawn in min..max with the image's colour `tint`.
    virtual void Sprite(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                        std::vector<SpriteShape>& out) const = 0;
    // The preset an effect of that name plays.
    virtual const ParticlePreset& Particles(const std::string& effect) const = 0;
};

}  // namespace gf::gl
