/*
 * Builds a complete playable field as one template, instantiates it once and then lets tests act
 * on it as a player would. The builder wires the parts to each other and keeps pointers to them in
 * the members, which the helpers use later. Taps go through the catalogue's buttons and drags
 * through screen points fed to Input, while the query helpers look at the scene's current objects.
 * The constructor takes no step, so a test has to step or settle the field before it expects Start
 * to have run.
 */
#include "support/FieldScene.h"

#include <utility>

#include "core/GameController.h"
#include "core/TimeController.h"
#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/ItemObject.h"
#include "crops/Meat.h"
#include "crops/MeatSquare.h"
#include "crops/ObjectStorage.h"
#include "crops/Patty.h"
#include "crops/Ribs.h"
#include "crops/Sausage.h"
#include "crops/Steak.h"
#include "crops/Stick.h"
#include "crops/TBone.h"
#include "flow/UIController.h"
#include "grid/ItemHolder.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gf {
namespace {

// The name has to match a class exactly, capitals included. Any other name gives a plain
// ItemObject, so a test can use a made-up kind, but a misspelt one is not reported.
ItemObject* AddCropOfKind(GameObject& root, const std::string& kind) {
    if (kind == "Meat") return root.AddComponent<Meat>();
    if (kind == "MeatSquare") return root.AddComponent<MeatSquare>();
    if (kind == "Patty") return root.AddComponent<Patty>();
    if (kind == "Ribs") return root.AddComponent<Ribs>();
    if (kind == "Sausage") return root.AddComponent<Sausage>();
    if (kind == "Steak") return root.AddComponent<Steak>();
    if (kind == "Stick") return root.AddComponent<Stick>();
    if (kind == "TBone") return root.AddComponent<TBone>();
    return root.AddComponent<ItemObject>();
}

TemplateRef CropTemplate(const CropKindLayout& kind) {
    // The layout is captured by value, so the builder does not depend on the caller's object. The
    // template takes the kind's name, which is what TapKind searches for.
    return MakeTemplate(kind.name, [kind](GameObject& root) {
        ItemObject* crop = AddCropOfKind(root, kind.name);
        crop->_bonusMultiplier = kind.bonusMultiplier;
        crop->_harvestAnimationDuration = 0.5f;
        GameObject* mesh = root.scene().CreateGameObject("Mesh", &root.transform());
        auto* renderer = mesh->AddComponent<SkinnedMeshRenderer>();
        // Only the top material is named after the kind, such as "SteakTop", so a test can tell by
        // it which crop is shown.
        renderer->SetSharedMaterials({MakeMaterial(kind.name + "Top"), MakeMaterial("Side"),
                                      MakeMaterial("Bottom"), MakeMaterial("Outline")});
        crop->_meshHolder = mesh;
    });
}

}  // namespace

FieldScene::FieldScene(FieldLayout layout) : scene_(std::make_unique<Scene>()) {
    lockedMaterial = MakeMaterial("Locked", Color(0.3f, 0.3f, 0.3f, 1));
    // One surface asset for every cell, as an imported mesh would have it.
    auto grass = MakeMaterial("Grass");
    auto edge = MakeMaterial("Edge");

    // The builder captures everything by reference, including the layout parameter, so it must not
    // run after the constructor has returned. It also has to run just once: a second run would
    // append to plots and items again and point the single members at the newer objects.
    auto tmpl = MakeTemplate("Farm", [&](GameObject& root) {
        Scene& s = root.scene();
        game =
            s.CreateGameObject("GameController", &root.transform())->AddComponent<GameController>();
        s.CreateGameObject("TimeController", &root.transform())->AddComponent<TimeController>();

        auto* storage =
            s.CreateGameObject("ObjectStorage", &root.transform())->AddComponent<ObjectStorage>();
        storage->plantParticle = MakeParticleTemplate("Plant", 0.5f);
        storage->areaBuyParticle = MakeParticleTemplate("AreaBuy", 0.5f);
        storage->harvestParticle = MakeParticleTemplate("Harvest", 0.5f);

        GameObject* uiObject = s.CreateGameObject("UI", &root.transform());
        uiObject->AddComponent<Canvas>();
        ui = uiObject->AddComponent<UIController>();
        hint = s.CreateGameObject("BonusHint", &uiObject->transform());
        // The hint starts hidden, so HintShown is false until something activates it.
        hint->SetActive(false);
        ui->_bonusTutorial = hint;

        GameObject* catalogueObject = s.CreateGameObject("Catalogue", &uiObject->transform());
        catalogue = catalogueObject->AddComponent<ItemController>();
        GameObject* harvesterObject = s.CreateGameObject("Harvester", &uiObject->transform());
        harvesterObject->AddComponent<Button>();
        harvester = harvesterObject->AddComponent<Harvester>();
        // The catalogue and the harvest tool refer to each other, so the links can only be set
        // once both exist.
        harvester->_itemController = catalogue;
        catalogue->_harvester = harvester;

        std::vector<TemplateRef> cropTemplates;
        for (const CropKindLayout& kind : layout.kinds) {
            TemplateRef crop = CropTemplate(kind);
            // The same template goes to the catalogue entry below and, through this list, to the
            // item holder, so planted and restored crops come from one source.
            cropTemplates.push_back(crop);
            GameObject* entry =
                s.CreateGameObject(kind.name + "Entry", &catalogueObject->transform());
            entry->AddComponent<Image>();
            entry->AddComponent<Button>();
            Item* item = entry->AddComponent<Item>();
            item->_itemController = catalogue;
            item->ItemObjectTemplate = crop;
            item->_size = kind.size;
            item->_price = kind.price;
            item->_growingTime = kind.growingTime;
            item->_earning = kind.earning;
            items.push_back(item);
        }

        // Looking straight down on the field, far enough up to see all of it.
        GameObject* cameraObject = s.CreateGameObject("Camera", &root.transform());
        cameraObject->tag = Camera::kMainCameraTag;
        camera = cameraObject->AddComponent<Camera>();
        // Cells are 2 units apart, so this is right above row 3, column 3, the middle of a 7 by 7
        // field that starts at 0, 0.
        cameraObject->transform().SetPosition(Vector3(6, 60, 6));
        cameraObject->transform().SetEulerAngles(Vector3(90, 0, 0));

        GameObject* field = s.CreateGameObject("Field", &root.transform());
        plantedParent = s.CreateGameObject("Planted", &root.transform());
        // The plots' prices come from the map, so what a plot is built with must be overwritten.
        map = field->AddComponent<Map>();
        map->_itemController = catalogue;
        map->_harvester = harvester;
        map->_itemHolder = &plantedParent->transform();

        for (std::size_t p = 0; p < layout.plots.size(); ++p) {
            const PlotLayout& plotLayout = layout.plots[p];
            GameObject* plotObject =
                s.CreateGameObject("Plot" + std::to_string(p), &field->transform());
            auto* plot = plotObject->AddComponent<MapCellGroup>();
            plot->_isInitiallyLocked = plotLayout.initiallyLocked;
            plot->_unlockPrice = -1;
            GameObject* label = s.CreateGameObject("Price", &plotObject->transform());
            plot->_priceText = label->AddComponent<Text>();
            GameObject* button = s.CreateGameObject("Unlock", &plotObject->transform());
            plot->_unlockButton = button->AddComponent<Button>();
            // Plots are added in layout order, and their prices below in the same order, so index
            // p means the same plot in both lists.
            map->_cellGroups.emplace_back(plot);
            if (layout.listPricesFromPlots) map->prices.push_back(plotLayout.price);
            plots.push_back(plot);

            // Both corners are included: from (0, 0) to (1, 2) gives 2 x 3 = 6 cells. A corner
            // pair in reverse order gives none.
            for (int r = plotLayout.from.Row; r <= plotLayout.to.Row; ++r) {
                for (int c = plotLayout.from.Column; c <= plotLayout.to.Column; ++c) {
                    GameObject* cellObject =
                        s.CreateGameObject("Cell" + std::to_string(r) + "_" + std::to_string(c),
                                           &plotObject->transform());
                    // Columns run along x and rows along z, so row 1, column 3 lies at (6, 0, 2).
                    // ScreenPointOf repeats this mapping, and the two must change together or
                    // touches would land on the wrong cells.
                    cellObject->transform().SetPosition(Vector3(2.0f * c, 0, 2.0f * r));
                    auto* collider = cellObject->AddComponent<BoxCollider>();
                    // As wide as the distance between cells, so neighbouring colliders meet and a
                    // finger finds no gap between them.
                    collider->size = Vector3(2, 0.2f, 2);
                    auto* renderer = cellObject->AddComponent<MeshRenderer>();
                    // Grass is in the third slot and the edge material fills the first two; code
                    // that swaps a cell's surface has to keep to this order.
                    renderer->SetSharedMaterials({edge, edge, grass});
                    auto* cell = cellObject->AddComponent<MapCell>();
                    cell->_cellMesh = renderer;
                    cell->_lockedMaterial = lockedMaterial;
                    cell->_coord = Coord(r, c);
                    cell->_errorAnimationDuration = 0.5f;

                    GameObject* smoke = s.CreateGameObject("Smoke", &cellObject->transform());
                    auto* smokeFx = smoke->AddComponent<ParticleSystem>();
                    smokeFx->loop = true;
                    cell->_smokeParticle = smokeFx;
                    // The sparkle hangs below the glow, so it shares the glow's place and active
                    // state in the hierarchy.
                    GameObject* glow = s.CreateGameObject("BonusGlow", &cellObject->transform());
                    auto* glowFx = glow->AddComponent<ParticleSystem>();
                    glowFx->loop = true;
                    GameObject* sparkle = s.CreateGameObject("BonusSparkle", &glow->transform());
                    auto* sparkleFx = sparkle->AddComponent<ParticleSystem>();
                    sparkleFx->loop = true;
                    cell->_bonusParticleParent = glowFx;
                    cell->_bonusParticleChild = sparkleFx;
                    // Each cell gets a template of its own, but all have one name, so
                    // EffectCount("BonusBurst") adds up the bursts of the whole field.
                    cell->_bonusParticleObject = MakeParticleTemplate("BonusBurst", 0.5f);
                }
            }
        }
        // The flag alone decides, not whether the list is empty. When it is off, the prices are
        // taken as given, even if there are more or fewer of them than plots.
        if (!layout.listPricesFromPlots) map->prices = layout.prices;

        GameObject* holderObject = s.CreateGameObject("ItemHolder", &root.transform());
        holder = holderObject->AddComponent<ItemHolder>();
        // The holder needs both the map and the full template list, so it is set up after the
        // loops that make them.
        holder->_map = map;
        holder->_itemObjectTemplates = cropTemplates;
    });
    scene_->Instantiate(*tmpl);
    // Runs after the instantiate and before the first step, so a test can still change the game's
    // record before any Start reads it.
    if (layout.prepare) layout.prepare(*game);
}

FieldScene::~FieldScene() = default;

void FieldScene::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) scene_->Step(dt);
}

// Searches the scene's cells on each call. Plots may leave gaps, so a coordinate without a cell is
// normal and gives null.
MapCell* FieldScene::Cell(int row, int column) const {
    for (MapCell* cell : scene_->FindObjectsOfType<MapCell>()) {
        if (cell->Coord() == Coord(row, column)) return cell;
    }
    return nullptr;
}

// Clicks the entry's button, so the game's own selection rules apply. An unknown name does
// nothing, and if two kinds share a name the first one is tapped.
void FieldScene::TapKind(const std::string& name) {
    for (Item* item : items) {
        if (item->ItemObjectTemplate && item->ItemObjectTemplate->name == name) {
            item->GetComponent<Button>()->Click();
            return;
        }
    }
}

// Works from the coordinate alone and needs no cell there, so a drag can also lead off the field.
// The depth in the third component is dropped.
Vector2 FieldScene::ScreenPointOf(Coord cell) const {
    Vector3 p = camera->WorldToScreenPoint(Vector3(2.0f * cell.Column, 0, 2.0f * cell.Row));
    return Vector2(p.x, p.y);
}

// One step follows each event, so each gets a frame of its own and none is merged with the next.
// Four cells take five frames: one for the touch, three for the moves and one for the lift. The
// finger jumps straight from one listed cell to the next, so cells in between must be listed if
// they are to be touched.
void FieldScene::Drag(const std::vector<Coord>& cells) {
    // Without this, front() and back() would be called on an empty vector, which is undefined.
    if (cells.empty()) return;
    Input::FeedTouchDown(0, ScreenPointOf(cells.front()));
    Step();
    for (std::size_t i = 1; i < cells.size(); ++i) {
        Input::FeedTouchMove(0, ScreenPointOf(cells[i]));
        Step();
    }
    Input::FeedTouchUp(0, ScreenPointOf(cells.back()));
    Step();
}

void FieldScene::Press(Coord at) {
    // With one cell there are no moves, so a press takes two frames, down and up.
    Drag({at});
}

int FieldScene::Money() const {
    return game->GetGameData()->money;
}

void FieldScene::SetMoney(int money) {
    // Writes the record directly and calls nothing else, so no purchase or earning is played out.
    game->GetGameData()->money = money;
}

// Null can mean an empty cell or no cell at all; Cell tells the two apart.
ItemObject* FieldScene::CropAt(int row, int column) const {
    MapCell* cell = Cell(row, column);
    return cell ? cell->AssignedItemObject() : nullptr;
}

std::vector<ItemObject*> FieldScene::Crops() const {
    std::vector<ItemObject*> out;
    for (ItemObject* crop : scene_->FindObjectsOfType<ItemObject>()) {
        // A crop due for destruction can still be found in the scene, so it is left out here. This
        // list comes from the scene and CropAt from the cell, so the two can be checked against
        // each other.
        if (!crop->gameObject().IsMarkedForDestruction()) out.push_back(crop);
    }
    return out;
}

bool FieldScene::HintShown() const {
    return hint->activeSelf();
}

int FieldScene::EffectCount(const std::string& name) const {
    int count = 0;
    for (ParticleSystem* effect : scene_->FindObjectsOfType<ParticleSystem>()) {
        // Relies on copies keeping their template's name. A finished effect still counts until it
        // is marked for destruction, and the cells' own looping effects count too if asked for by
        // name, such as "Smoke".
        if (effect->gameObject().name == name && !effect->gameObject().IsMarkedForDestruction())
            ++count;
    }
    return count;
}

}  // namespace gf
