// One cell of the field: its coordinate, its state (Empty, Filled, Locked), the crop on it, and
// the pointer handlers through which the player plants and harvests.
//
// A cell writes its own entry in GameData.MapCells whenever its state changes, except when it
// is locked: locking writes nothing, so a plot's saved entries alone tell whether it was bought.
// The surface (entry 2 of the mesh's material list) is this cell's own material instance, so
// the red flash shows on this cell alone.
#pragma once

#include <memory>

#include "core/CellType.h"
#include "core/Coord.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace gf {

class GameController;
class GameData;
class ItemObject;
class Map;
class MapCellData;
class MapCellGroup;
class Material;
class MeshRenderer;
class ParticleSystem;

class MapCell : public Component {
  public:
    static constexpr const char* kTypeName = "MapCell";
    // Where the surface sits in the mesh's material list.
    static constexpr int kSurfaceMaterialIndex = 2;

    // --- set by the authors ---
    Ref<MeshRenderer> _cellMesh;
    std::shared_ptr<Material> _lockedMaterial;
    Ref<ParticleSystem> _bonusParticleParent;
    Ref<ParticleSystem> _bonusParticleChild;
    TemplateRef _bonusParticleObject;
    Ref<ParticleSystem> _smokeParticle;
    gf::Coord _coord;
    float _errorAnimationDuration = 0.5f;

  private:
    gf::CellType _cellType = gf::CellType::Empty;
    Ref<ItemObject> _assignedItemObject;
    Ref<gf::Map> _map;
    Ref<MapCellGroup> _cellGroup;
    std::shared_ptr<Material> _unlockedMaterial;
    // The surface's own colour, which the red flash returns to.
    Color _restingColor = Color::White();
    Tween _errorAnimation;
    // The record is read through its owner at every use, so a cell never writes into a record
    // the game controller has already let go of.
    Ref<GameController> _gameController;
    // The plots and maps that count this cell's state (once per registration), told of every
    // change between filled and not, so that neither ever scans its cells to ask.
    std::vector<Ref<MapCellGroup>> _countingGroups;
    std::vector<Ref<gf::Map>> _countingMaps;

  public:
    gf::Coord Coord() const { return _coord; }
    gf::CellType CellType() const { return _cellType; }
    ItemObject* AssignedItemObject() const { return _assignedItemObject.get(); }
    MapCellGroup* CellGroup() const { return _cellGroup.get(); }
    gf::Map* Map() const { return _map.get(); }
    // The surface of an empty or filled cell (this cell's own instance).
    const std::shared_ptr<Material>& UnlockedMaterial() const { return _unlockedMaterial; }
    // The first half of the red flash while it runs.
    const Tween& ErrorAnimation() const { return _errorAnimation; }

    // Creation: takes its own copy of the surface material.
    void Awake() override;
    // Restores the saved state, then registers with its plot and the map.
    void Start() override;
    // Pressed: harvests a ready crop, whatever is selected. Never plants.
    void OnPointerDown() override;
    // A held pointer came onto the cell (dragging across the field): plants or harvests.
    void OnPointerEnter() override;

    void LockCell();
    void UnlockCell();
    void ChangeMaterial(const std::shared_ptr<Material>& material);
    void SaveCellData();
    std::shared_ptr<MapCellData> LoadCellData() const;
    void InitializeCell(const std::shared_ptr<MapCellData>& cellData);

    // Registration: the plot or map counts this cell from now on.
    void CountIn(MapCellGroup& group);
    void CountIn(gf::Map& map);
    void OnDestroy() override;

    void Fill(ItemObject* itemObject, bool playParticles);
    void CheckAndClear(ItemObject* targetItemObject);
    void PlayErrorAnimation();
    void SetBonusEffect(bool playing);

  private:
    GameData* gameData() const;
    void SetCellType(gf::CellType type);
};

}  // namespace gf
