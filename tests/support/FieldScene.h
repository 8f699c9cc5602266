// A small farm for tests: a game controller, the catalogue with its harvest tool, a field of
// plots and cells, the crop restorer and the bonus hint, loaded the way a scene loads (one
// instantiate, so every Awake runs before any Start). Frames are stepped by hand; the pointer
// is a finger on the screen, seen by a camera above the field and delivered to the cells'
// colliders by the scene's pointer dispatch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Coord.h"
#include "platform/engine.h"

namespace gf {

class GameController;
class Harvester;
class Item;
class ItemController;
class ItemHolder;
class ItemObject;
class Camera;
class Map;
class MapCell;
class MapCellGroup;
class Material;
class UIController;

struct CropKindLayout {
    std::string name;  // the kind's class name, also its template's name
    Coord size{1, 1};
    int price = 10;
    int growingTime = 10;
    int earning = 20;
    float bonusMultiplier = 2;
};

struct PlotLayout {
    Coord from;  // inclusive corners
    Coord to;
    bool initiallyLocked = false;
    int price = 0;
};

struct FieldLayout {
    std::vector<PlotLayout> plots;
    std::vector<CropKindLayout> kinds;
    // Left empty: one price per plot, taken from the plots.
    std::vector<int> prices;
    bool listPricesFromPlots = true;
    // Called on the fresh or loaded record before anything else reads it.
    std::function<void(GameController&)> prepare;
};

class FieldScene {
  public:
    explicit FieldScene(FieldLayout layout);
    ~FieldScene();

    Scene& scene() { return *scene_; }
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps through the two frames after which the field has fully settled.
    void Settle() { Step(3); }

    MapCell* Cell(int row, int column) const;
    // Taps the catalogue entry of a kind (selects it when affordable).
    void TapKind(const std::string& name);
    // A finger goes down on the first cell, is dragged over the others one frame each, and is
    // lifted in one more frame.
    void Drag(const std::vector<Coord>& cells);
    // A finger goes down on a cell and is lifted in the next frame.
    void Press(Coord cell);
    Vector2 ScreenPointOf(Coord cell) const;
    int Money() const;
    void SetMoney(int money);
    // The crop on a cell, if any.
    ItemObject* CropAt(int row, int column) const;
    std::vector<ItemObject*> Crops() const;
    bool HintShown() const;
    // Live copies of a one-off effect template ("Plant", "Harvest", "AreaBuy", "BonusBurst").
    int EffectCount(const std::string& name) const;

    GameController* game = nullptr;
    Map* map = nullptr;
    ItemController* catalogue = nullptr;
    Harvester* harvester = nullptr;
    ItemHolder* holder = nullptr;
    UIController* ui = nullptr;
    GameObject* hint = nullptr;
    Camera* camera = nullptr;
    GameObject* plantedParent = nullptr;
    std::vector<MapCellGroup*> plots;
    std::vector<Item*> items;
    std::shared_ptr<Material> lockedMaterial;

  private:
    std::unique_ptr<Scene> scene_;
};

}  // namespace gf
