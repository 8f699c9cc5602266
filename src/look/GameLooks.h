// The game's looks handed to the renderer: its meshes, its sprites and its particle presets.
// One instance lives for the whole run; hand Instance() to the renderer.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/looks.h"

namespace gf {

class GameLooks final : public Looks {
  public:
    static const GameLooks& Instance();

    const MeshData& Mesh(const std::string& name) const override;
    void Sprite(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                std::vector<SpriteShape>& out) const override;
    const ParticlePreset& Particles(const std::string& effect) const override;
    LightRig Light() const override;

  private:
    // An effect's preset is found by the words in its name, once per name: a field has many
    // effects playing every frame and only a handful of names.
    mutable std::unordered_map<std::string, const ParticlePreset*> presets_;
};

}  // namespace gf
