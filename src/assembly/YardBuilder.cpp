#include "assembly/YardBuilder.h"

#include <algorithm>
#include <string>

#include "assembly/FieldBuilder.h"
#include "assembly/OrientedPlace.h"
#include "assembly/SettingBuilder.h"
#include "look/YardDecorationLooks.h"
#include "platform/render.h"
#include "upgrades/DecorationShown.h"

namespace gf {

namespace {

struct Place {
    Vector3 position;
    Vector3 scale;
    float yaw = 0;
};

// Where the k-th of a decoration stands round a grill of half extents hx by hz (+z is the far
// side, the band a phone held upright shows above the field): the lights and the bunting strung
// along behind it, the smoker and the trophies in a row just behind its rim, the parasol at its
// far left corner. Nothing stands over the cells, so no decoration hides a crop.
Place PlaceOf(const std::string& name, int k, float hx, float hz, float ground, float scale) {
    const Vector3 uniform{scale, scale, scale};
    // The strung ones span the grill, however wide the farm's field is.
    const float span = std::max(scale, (hx + 0.4f) / 3.6f);
    if (name == "lights") return {{0, ground, hz + 0.8f * scale}, {span, scale, scale}};
    if (name == "bunting") return {{0, ground, hz + 1.7f * scale}, {span, scale, scale}};
    if (name == "parasol") return {{-hx - 1.3f * scale, ground, hz + 0.2f * scale}, uniform};
    if (name == "smoker") return {{0.55f * hx, ground, hz + 0.9f * scale}, uniform};
    // trophy
    const float x = -(0.3f + static_cast<float>(k) * 0.62f) * scale;
    return {{x, ground, hz + 1.2f * scale}, uniform};
}

// Turned, the band behind the grill lies under the top bar and past the screen's top edge, and
// the catalogue stands at the right: the pieces that stand on the ground come to the grill's
// left side, the parasol furthest, the smoker nearer and the trophies, two by two, nearest,
// measured from the near rim (a field shown closer than whole is seen from its near side). The
// strip beside a big farm's grill is no wider than the first farm's, so they grow no bigger
// than `kTurnedLargest` there. The strung ones keep their places behind it.
constexpr float kTurnedLargest = 1.2f;

Place TurnedPlaceOf(const std::string& name, int k, float hx, float hz, float ground, float scale,
                    const Place& upright) {
    const float s = std::min(scale, kTurnedLargest);
    const Vector3 uniform{s, s, s};
    if (name == "parasol") return {{-hx - 1.3f * s, ground, -hz + 4.0f}, uniform};
    if (name == "smoker") return {{-hx - 0.9f * s, ground, -hz + 2.6f}, uniform};
    if (name == "trophy")
        return {{-hx - (0.5f + static_cast<float>(k % 2) * 0.62f) * s, ground,
                 -hz + 1.0f + static_cast<float>(k / 2) * 0.5f * s},
                uniform};
    return upright;
}

}  // namespace

void BuildYardDecorations(Transform& parent, const LevelContent& level, const GameContent& content,
                          const GameScene& game, float ground) {
    if (content.decorations.empty()) return;
    const GridContent& grid = level.grid;
    const float scale = SettingScale(grid);
    const float hx = static_cast<float>(grid.columns) * grid.cellSize * 0.5f + kFieldRim;
    const float hz = static_cast<float>(grid.rows) * grid.cellSize * 0.5f + kFieldRim;
    GameObject* yard = CreateGameObject("Decorations", &parent);
    for (std::size_t i = 0; i < content.decorations.size(); ++i) {
        const DecorationContent& d = content.decorations[i];
        const YardDecorationLook* look = FindYardDecorationLook(d.name);
        if (!look) continue;  // the reader lets only the table's names through
        std::vector<MaterialRef> paints;
        for (std::size_t p = 0; p < look->paints.size(); ++p)
            paints.push_back(
                MakeMaterial(std::string("Decoration ") + look->name, look->paints[p],
                             static_cast<int>(p) == look->glowing ? Shading::Glow : Shading::Lit));
        const int shown = d.priceGrowth > 1 ? look->mostShown : 1;
        for (int k = 0; k < shown; ++k) {
            GameObject* holder = CreateGameObject(
                "Decoration " + d.name + " " + std::to_string(k + 1), &yard->transform());
            const Place at = PlaceOf(d.name, k, hx, hz, ground, scale);
            const Place turned = TurnedPlaceOf(d.name, k, hx, hz, ground, scale, at);
            // The holder stands where the piece goes, upright or turned; the piece at its middle.
            auto* place = holder->AddComponent<OrientedPlace>();
            place->upright = {at.position, {1, 1, 1}};
            place->turned = {turned.position,
                             {turned.scale.x / at.scale.x, turned.scale.y / at.scale.y,
                              turned.scale.z / at.scale.z}};
            place->Apply();
            const std::string mesh = look->mesh;
            auto* shownBy = holder->AddComponent<DecorationShown>();
            shownBy->yard = game.yard;
            shownBy->index = i;
            shownBy->atCount = k + 1;
            shownBy->piece = MakeTemplate("Piece", [at, mesh, paints](GameObject& piece) {
                piece.transform().SetLocalEulerAngles({0, at.yaw, 0});
                piece.transform().SetLocalScale(at.scale);
                auto* renderer = piece.AddComponent<MeshRenderer>();
                renderer->mesh = mesh;
                renderer->SetSharedMaterials(paints);
            });
        }
    }
}

}  // namespace gf
