#include "grid/MapCell.h"

#include <algorithm>
#include <string>

#include "core/GameController.h"
#include "core/MapCellData.h"
#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/ItemObject.h"
#include "crops/ObjectStorage.h"
#include "grid/Map.h"
#include "grid/MapCellGroup.h"
#include "platform/render.h"
#include "platform/tweens.h"

namespace gf {
namespace {

std::string Where(Coord c) {
    return "(" + std::to_string(c.Row) + ", " + std::to_string(c.Column) + ")";
}

bool IsKnownCellType(CellType t) {
    return t == CellType::Empty || t == CellType::Filled || t == CellType::Locked;
}

}  // namespace

void MapCell::Awake() {
    // Asking the renderer for its materials gives it its own copies, so this cell's flash
    // never colours another cell.
    if (MeshRenderer* mesh = _cellMesh.get())
        _unlockedMaterial = mesh->GetMaterial(kSurfaceMaterialIndex);
    if (_unlockedMaterial) _restingColor = _unlockedMaterial->color();
    if (!_unlockedMaterial) {
        Log::Error("MapCell " + Where(_coord) + ": its mesh has no surface material (entry " +
                   std::to_string(kSurfaceMaterialIndex) + ")");
    }
}

void MapCell::Start() {
    _gameController = GameController::Instance();
    // The saved state comes back before the cell registers, so the plot and the map see it.
    InitializeCell(LoadCellData());

    _cellGroup = GetComponentInParent<MapCellGroup>();
    if (MapCellGroup* group = _cellGroup.get()) {
        group->AddMapCell(this);
        _map = group->Map();
    } else {
        Log::Error("MapCell " + Where(_coord) + ": no plot above it");
        _map = GetComponentInParent<gf::Map>();
    }
    if (gf::Map* map = _map.get()) {
        map->AddMapCell(this);
    } else {
        Log::Error("MapCell " + Where(_coord) + ": no map above it");
    }
}

GameData* MapCell::gameData() const {
    GameController* gc = _gameController.get();
    return gc ? gc->GetGameData() : nullptr;
}

// --- pointer handlers ------------------------------------------------------------------------

void MapCell::OnPointerEnter() {
    gf::Map* map = _map.get();
    if (!map) return;
    ItemController* controller = map->ItemController();

    if (_cellType == CellType::Filled) {
        // A cell restored as Filled holds no crop until the restore brings it back.
        ItemObject* crop = _assignedItemObject.get();
        if (!crop || crop->Status() != ItemStatus::ReadyForHarvest) return;
        Harvester* harvester = map->Harvester();
        if (harvester && harvester->HarvestMode()) {
            map->CheckAndClearMapCells(crop);
        } else if (!controller || !controller->SelectedItem()) {
            if (controller) controller->SelectHarvester();
            map->CheckAndClearMapCells(crop);
        }
        return;
    }
    if (_cellType == CellType::Locked) return;

    Item* kind = controller ? controller->SelectedItem() : nullptr;
    // The tongs were on (a tap on a ready cut turns them on): a drag over free cells goes back
    // to the cut chosen last, so a player who meant to plant is not met by nothing.
    Harvester* tongs = map->Harvester();
    if (!kind && controller && tongs && tongs->HarvestMode()) {
        Item* last = controller->LastSelectedItem();
        if (last && last->gameObject().activeInHierarchy() && last->SelectAgain()) kind = last;
    }
    if (!kind) return;
    if (!controller->AlternativeEconomy()) {
        GameData* data = gameData();
        if (!data || kind->Price() > data->money) return;  // too little money: no flash
    }
    if (!map->IsSuitablePosition(*this)) return;  // the test has flashed the footprint
    map->InstantiateObjectAndFillMapCells(*this);
}

void MapCell::OnPointerDown() {
    if (_cellType != CellType::Filled) return;
    ItemObject* crop = _assignedItemObject.get();
    gf::Map* map = _map.get();
    if (!crop || !map || crop->Status() != ItemStatus::ReadyForHarvest) return;
    if (ItemController* controller = map->ItemController()) controller->SelectHarvester();
    map->CheckAndClearMapCells(crop);
}

// --- state and surface -----------------------------------------------------------------------

void MapCell::SetCellType(gf::CellType type) {
    const bool was = _cellType == CellType::Filled;
    _cellType = type;
    const bool now = _cellType == CellType::Filled;
    if (was == now) return;
    const int change = now ? 1 : -1;
    for (const Ref<MapCellGroup>& group : _countingGroups)
        if (MapCellGroup* g = group.get()) g->CountFilled(change);
    for (const Ref<gf::Map>& map : _countingMaps)
        if (gf::Map* m = map.get()) m->CountFilled(change);
}

void MapCell::CountIn(MapCellGroup& group) {
    _countingGroups.emplace_back(&group);
}

void MapCell::CountIn(gf::Map& map) {
    _countingMaps.emplace_back(&map);
}

void MapCell::OnDestroy() {
    const bool filled = _cellType == CellType::Filled;
    for (const Ref<MapCellGroup>& group : _countingGroups)
        if (MapCellGroup* g = group.get()) g->CountLeaving(filled);
    for (const Ref<gf::Map>& map : _countingMaps)
        if (gf::Map* m = map.get()) m->CountFilled(filled ? -1 : 0);
    _countingGroups.clear();
    _countingMaps.clear();
}

void MapCell::LockCell() {
    // Nothing is written: the saved entries are what tells a bought plot from a locked one.
    SetCellType(CellType::Locked);
    ChangeMaterial(_lockedMaterial);
}

void MapCell::UnlockCell() {
    SetCellType(CellType::Empty);
    ChangeMaterial(_unlockedMaterial);
    SaveCellData();
}

void MapCell::ChangeMaterial(const std::shared_ptr<Material>& material) {
    MeshRenderer* mesh = _cellMesh.get();
    if (!mesh) return;
    std::vector<MaterialRef> materials = mesh->materials();
    if (materials.size() <= static_cast<std::size_t>(kSurfaceMaterialIndex)) return;
    materials[kSurfaceMaterialIndex] = material;
    mesh->SetMaterials(std::move(materials));
}

void MapCell::SaveCellData() {
    GameData* data = gameData();
    if (!data) return;
    // A record read from a file may hold no dictionary; the cell's state is not lost for that.
    if (!data->MapCells) {
        data->MapCells = std::make_shared<NetDictionary<gf::Coord, std::shared_ptr<MapCellData>>>();
    }
    data->MapCells->Set(_coord, std::make_shared<MapCellData>(_cellType));
}

std::shared_ptr<MapCellData> MapCell::LoadCellData() const {
    GameData* data = gameData();
    if (!data || !data->MapCells) return nullptr;
    const std::shared_ptr<MapCellData>* entry = data->MapCells->Find(_coord);
    return entry ? *entry : nullptr;
}

void MapCell::InitializeCell(const std::shared_ptr<MapCellData>& cellData) {
    if (!cellData) return;
    if (!IsKnownCellType(cellData->CellType)) {
        Log::Error("MapCell " + Where(_coord) + ": saved state " +
                   std::to_string(static_cast<int>(cellData->CellType)) +
                   " is no cell state; the cell keeps its own");
        return;
    }
    SetCellType(cellData->CellType);
    ChangeMaterial(_cellType == CellType::Locked ? _lockedMaterial : _unlockedMaterial);
}

// --- crops -----------------------------------------------------------------------------------

void MapCell::Fill(ItemObject* itemObject, bool playParticles) {
    if (!itemObject) return;
    if (playParticles) {
        if (ObjectStorage* storage = ObjectStorage::Instance()) {
            storage->PlayParticle(storage->plantParticle, transform().position() + Vector3(0, 2, 0),
                                  Vector3(0, 0, 0));
        }
    }
    _assignedItemObject = itemObject;
    itemObject->AddUsedCells(_coord);
    SetCellType(CellType::Filled);
    if (ParticleSystem* smoke = _smokeParticle.get()) smoke->Play();
    SaveCellData();
    if (MapCellGroup* group = _cellGroup.get()) {
        // A crop put back from the save completes its plot without the one-off bonus burst:
        // the player saw that when the plot was filled, not at every start.
        group->quietBonus = !playParticles;
        group->CheckAndSetBonus();
        group->quietBonus = false;
    }
}

void MapCell::CheckAndClear(ItemObject* targetItemObject) {
    ItemObject* crop = _assignedItemObject.get();
    if (!crop || _cellType != CellType::Filled || crop != targetItemObject) return;
    // Only the first call on a ready crop harvests it; the others find it harvested.
    crop->Harvest();
    if (crop->Status() != ItemStatus::AlreadyHarvested) return;

    _assignedItemObject.reset();
    SetCellType(CellType::Empty);
    if (ParticleSystem* smoke = _smokeParticle.get()) smoke->Stop();
    ChangeMaterial(_unlockedMaterial);
    SaveCellData();
    SetBonusEffect(false);
}

void MapCell::PlayErrorAnimation() {
    // A new flash replaces a first half that still runs; a second half runs out alongside.
    if (_errorAnimation.IsActive()) _errorAnimation.Kill(false);
    std::shared_ptr<Material> surface = _unlockedMaterial;
    if (!surface) return;

    const float half = std::max(0.0f, _errorAnimationDuration) * 0.5f;
    auto getter = [surface] { return surface->color(); };
    auto setter = [surface](Color c) { surface->SetColor(c); };
    std::shared_ptr<Life> cellLife = life();
    _errorAnimation = Tweens::Color(getter, setter, Color(1, 0, 0, 1), half, cellLife);
    // Back to the surface's own colour, not to black: a cell left dark after a refusal reads
    // as burnt, and every cut planted on it after sits on black.
    const Color rest = _restingColor;
    _errorAnimation.SetEase(Ease::OutQuint).OnComplete([getter, setter, rest, half, cellLife] {
        Tweens::Color(getter, setter, rest, half, cellLife).SetEase(Ease::OutQuint);
    });
}

void MapCell::SetBonusEffect(bool playing) {
    if (playing) {
        ParticleSystem* child = _bonusParticleChild.get();
        if (child && child->IsPlaying()) return;
        if (ParticleSystem* parent = _bonusParticleParent.get()) parent->Play();
        MapCellGroup* group = _cellGroup.get();
        if (_bonusParticleObject && !(group && group->quietBonus)) {
            // The copy ends by itself; the cell keeps nothing of it.
            scene().Instantiate(*_bonusParticleObject, transform().position() + Vector3(0, 4, 0),
                                Vector3(0, 0, 0));
        }
        return;
    }
    if (ParticleSystem* parent = _bonusParticleParent.get()) parent->Stop();
    if (ParticleSystem* child = _bonusParticleChild.get()) child->Stop();
}

}  // namespace gf
