#include "look/GameLooks.h"

#include "look/MeshLibrary.h"
#include "look/ParticlePresets.h"
#include "look/SpriteLook.h"

namespace gf {

const GameLooks& GameLooks::Instance() {
    static const GameLooks looks;
    return looks;
}

const MeshData& GameLooks::Mesh(const std::string& name) const {
    return MeshLibrary::Get(name);
}

void GameLooks::Sprite(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                       std::vector<SpriteShape>& out) const {
    SpriteLook::Shapes(sprite, min, max, tint, out);
}

const ParticlePreset& GameLooks::Particles(const std::string& effect) const {
    auto it = presets_.find(effect);
    if (it == presets_.end()) it = presets_.emplace(effect, &ParticlePresets::For(effect)).first;
    return *it->second;
}

}  // namespace gf
