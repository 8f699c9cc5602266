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

// An evening by the grill: a low, warm sun from the right and in front, which leaves long warm
// highlights on the cuts' near sides and their tops bright enough for the browning to read; a
// cool sky for the sides it misses; and the coals' glow under the grates, warming the lower
// sides of whatever cooks over them.
LightRig GameLooks::Light() const {
    LightRig rig;
    rig.towards = {0.55f, 0.62f, -0.56f};
    rig.key = {1.0f, 0.8f, 0.55f, 1};
    rig.sky = {0.74f, 0.82f, 0.96f, 1};
    rig.glow = {0.62f, 0.27f, 0.08f, 1};
    rig.glowReach = 0.35f;
    return rig;
}

}  // namespace gf
