// The game's looks handed to the renderer: its meshes, its sprites and its particle presets.
// One instance lives for the whole run; hand Instance() to the renderer.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/Looks.h"

namespace gf {

class GameLooks final : public gl::Looks {
  public:
    static const GameLooks& Instance();

    const gl::MeshData& Mesh(const std::string& name) const override;
    void Sprite(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                std::vector<gl::SpriteShape>& out) const override;
    const gl::ParticlePreset& Particles(const std::string& effect) const override;

  private:
    // An effect's preset is found by the words in its name, once per name: a field has many
    // effects playing every frame and only a handful of names.
    mutable std::unordered_map<std::string, const gl::ParticlePreset*> presets_;
};

}  // namespace gf
