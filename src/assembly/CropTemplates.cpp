#include "assembly/CropTemplates.h"

#include <stdexcept>

#include "content/ComponentSettings.h"
#include "crops/CropKindClasses.h"
#include "crops/ItemObject.h"
#include "crops/ItemSoftbody.h"
#include "hud/GrowthLabel.h"
#include "look/CutMeshes.h"
#include "look/Surfaces.h"
#include "platform/render.h"
#include "platform/softbody.h"
#include "platform/ui.h"

namespace gf {

Vector3 CropBodySize(const CropContent& crop, const GridContent& grid) {
    float margin = 0.18f * grid.cellSize;
    float width = static_cast<float>(crop.size.Column) * grid.cellSize - margin;
    float depth = static_cast<float>(crop.size.Row) * grid.cellSize - margin;
    return {width, FindCutMesh(crop.look.mesh)->bodyHeight * grid.cellSize, depth};
}

TemplateRef MakeCropTemplate(const CropContent& crop, const GridContent& grid,
                             const ComponentSettings& s) {
    // The reader lets only the tables' names through: anything else here is the game's fault.
    if (!IsCropKindName(crop.name) || !FindCutMesh(crop.look.mesh))
        throw std::logic_error("no crop template for kind " + crop.name + " with mesh " +
                               crop.look.mesh);
    return MakeTemplate(crop.name, [crop, grid, s](GameObject& root) {
        ItemObject* item = AddCropKind(root, crop.name);
        item->_bonusMultiplier = crop.bonusMultiplier;
        item->_outlineAnimationDuration = s.Float("outlineAnimationDuration");
        item->_outlineMin = s.Float("outlineMin");
        item->_outlineMax = s.Float("outlineMax");
        item->_outlineColor = crop.look.outline;
        item->_harvestAnimationDuration = s.Float("harvestAnimationDuration");

        GameObject* mesh = CreateGameObject("Mesh", &root.transform());
        // The crop stands on the first cell of its footprint, which runs on along the rows and
        // columns: the body sits over the middle of all of it.
        mesh->transform().SetLocalPosition(
            {static_cast<float>(crop.size.Column - 1) * 0.5f * grid.cellSize, 0,
             static_cast<float>(crop.size.Row - 1) * 0.5f * grid.cellSize});
        auto* renderer = mesh->AddComponent<SkinnedMeshRenderer>();
        renderer->mesh = crop.look.mesh;
        // 0 the cooking top, 1 the sides, 2 the fat and bone, 3 the ready outline.
        renderer->SetSharedMaterials(
            Surfaces::Cut(crop.look.raw, crop.look.cooked, crop.look.outline));

        Vector3 body = CropBodySize(crop, grid);
        // A soft shadow on the grates, a little wider than the cut and a touch towards the
        // camera, as the sun stands behind the grill.
        GameObject* shadow = CreateGameObject("Shadow", &mesh->transform());
        shadow->transform().SetLocalPosition({0, 0.035f, -0.06f * grid.cellSize});
        shadow->transform().SetLocalScale({body.x * 1.3f, 1, body.z * 1.3f});
        auto* shade = shadow->AddComponent<MeshRenderer>();
        shade->mesh = "Shadow";
        shade->SetSharedMaterials({MakeMaterial("Shadow", Color{0.05f, 0.02f, 0.0f, 0.25f})});
        auto* actor = mesh->AddComponent<SoftbodyActor>();
        int nx = std::max(2, crop.size.Column * 2), nz = std::max(2, crop.size.Row * 2);
        actor->restPositions = SoftbodyActor::BoxLattice(body, nx, 2, nz, {0, body.y * 0.5f, 0});
        actor->particleRadius = std::min(body.y * 0.5f, 0.12f);
        auto* skinner = mesh->AddComponent<SoftbodySkinner>();
        skinner->restVertices = actor->restPositions;
        // A crop rests until it is dropped in: one brought back from the save is never dropped,
        // and would otherwise stay in the solver for the whole session.
        actor->SetEnabled(false);
        skinner->SetEnabled(false);
        auto* soft = mesh->AddComponent<ItemSoftbody>();
        soft->_initialHeight = s.Float("dropHeight");
        soft->_sleepingDelay = s.Float("sleepingDelay");
        soft->_rotationAxis = crop.size.Row > crop.size.Column ? RotationAxis::X : RotationAxis::Z;

        auto* ring = root.AddComponent<Outline>();
        ring->color = crop.look.outline;
        ring->width = 0;
        item->_outline = ring;
        item->_meshHolder = mesh;

        GameObject* label = CreateGameObject("EarningText", &root.transform());
        label->transform().SetLocalPosition({0, 0.8f, 0});
        auto* text = label->AddComponent<Text>();
        text->fontSize = 40;
        text->color = Color{1, 1, 1, 0};
        // A dark rim, so white or gold reads over the grill, the grass and the coins alike.
        text->outline = Color{0.16f, 0.09f, 0.05f, 0.95f};
        item->_earningText = text;

        // How long it has left, then READY while it is ripe; it goes with the mesh at harvest.
        GameObject* growth = CreateGameObject("GrowthLabel", &mesh->transform());
        growth->transform().SetLocalPosition({0, 0.75f, 0});
        auto* left = growth->AddComponent<Text>();
        left->fontSize = 22;
        left->outline = Color{0.16f, 0.09f, 0.05f, 0.9f};
        auto* shows = growth->AddComponent<GrowthLabel>();
        shows->crop = item;
        shows->label = left;
        shows->cellWidth = grid.cellSize;
    });
}

std::vector<TemplateRef> MakeCropTemplates(const GameContent& content) {
    ComponentSettings settings(content, "ItemObject");
    std::vector<TemplateRef> out;
    for (const auto& crop : content.crops)
        out.push_back(MakeCropTemplate(crop, content.grid, settings));
    return out;
}

}  // namespace gf
