// Brings the saved crops back onto the field at load, each with the growing time it had spent.
//
// A crop comes back with the full-plot bonus it had been given (kept in the game's extras),
// not with the one its plot would give it now.
//
// It waits for the end of the second frame: by then every cell has registered and every plot
// has settled (a plot that unlocks at the end of the first frame empties its cells), so the
// fills made here are the last word on the cells the crops cover.
#pragma once

#include <memory>
#include <vector>

#include "core/Coord.h"
#include "platform/engine.h"
#include "platform/type.h"

namespace gf {

class GameController;
class GameData;
class ItemObject;
class ItemObjectData;
class Map;

class ItemHolder : public Component {
  public:
    static constexpr const char* kTypeName = "ItemHolder";

    // --- set by the authors ---
    Ref<gf::Map> _map;
    // One template per crop kind; a kind is known by its template's name ("Steak").
    std::vector<TemplateRef> _itemObjectTemplates;

    void Start() override;
    Routine WaitAndInstantiate();
    void InstantiateItemObjects();
    // The first template of exactly this kind; none when there is no such template.
    TemplateRef FindItemObjectTemplate(Type type) const;
    void FillMapCells(const std::vector<Coord>& coords, ItemObject* itemObject);

  private:
    // A saved crop made again, waiting to be set growing and to fill its cells.
    struct Comeback {
        Coord startCell;
        std::shared_ptr<ItemObjectData> saved;
        ItemObject* crop;
        std::vector<Coord> usedCells;
    };
    // Makes every saved crop the field can take back; the others are left out of the record.
    std::vector<Comeback> MakeSavedCrops(GameData& data, gf::Map* map);
    void FreeCellsNoCropComesBackTo(gf::Map& map, const std::vector<Comeback>& back);
    // Lights the bonus glow on a restored crop's cells.
    void ShowBonus(gf::Map& map, const std::vector<Coord>& coords);

    Ref<GameController> _gameController;
};

}  // namespace gf
