// The play field: the registry of its cells, the plots in the order they are sold, and the
// planting and harvesting that the cells' pointer handlers start.
//
// Before changing anything here, know the order a freshly loaded field settles in: at creation
// the map hands every plot its price; in the first frame's set-up the map, the plots and the
// cells run in any order (the cells restore their saved states and register here); at the end
// of that frame the next plot is offered and the plots lock or unlock; at the end of the second
// frame ItemHolder brings the saved crops back. Nothing ever unregisters a cell.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Coord.h"
#include "platform/engine.h"
#include "platform/event.h"

namespace gf {

class GameController;
class Harvester;
class Item;
class ItemController;
class ItemObject;
class MapCell;
class MapCellGroup;

class Map : public Component {
  public:
    static constexpr const char* kTypeName = "Map";

    // Raised with the amount after the money was topped up to the cheapest cut's price, so the
    // screens can say so instead of the money changing without a word.
    IntEvent onTopUp;

    // --- set by the authors ---
    Ref<gf::ItemController> _itemController;
    // Freshly planted crops are put under this object.
    Ref<Transform> _itemHolder;
    Ref<gf::Harvester> _harvester;
    // The plots in the order in which they are offered for sale.
    std::vector<Ref<MapCellGroup>> _cellGroups;

  private:
    std::vector<Ref<MapCell>> _cellContainer;
    std::int32_t _rowLimit = 0;
    std::int32_t _columnLimit = 0;
    Ref<GameController> _gameController;

  public:
    // A plot was bought (not one unlocked at load); the farm checks whether it was the last.
    Event onPlotBought;

    // The unlock price of each plot, in _cellGroups order.
    std::vector<std::int32_t> prices;

    gf::ItemController* ItemController() const { return _itemController.get(); }
    gf::Harvester* Harvester() const { return _harvester.get(); }
    std::int32_t RowLimit() const { return _rowLimit; }
    std::int32_t ColumnLimit() const { return _columnLimit; }
    const std::vector<Ref<MapCell>>& Cells() const { return _cellContainer; }

    // One price for every plot. The content loader refuses a map without; a map that gets
    // here anyway logs it and leaves the unpriced plots at the price they were built with.
    bool HasPriceForEveryPlot() const { return prices.size() >= _cellGroups.size(); }

    // Creation: hands every listed plot its price.
    void Awake() override;
    void Start() override;
    // A map rebuilt with its level must not leave its top-up listening on the controller.
    void OnDestroy() override;

    // --- the registry ---
    void AddMapCell(MapCell* cell);
    // The first registered cell at that coordinate; none when no cell has it.
    MapCell* GetMapCellAtCoord(Coord coord) const;
    // No registered cell is Filled (Empty and Locked both count as empty).
    bool IsMapEmpty() const;
    // A registered cell became filled (+1) or stopped being filled (-1).
    void CountFilled(int change) { _filledCells += change; }

    // --- planting and harvesting ---
    // The cells a crop of this size covers from its start cell, row by row.
    static std::vector<Coord> GetFootprint(Coord startCell, Coord size);
    bool IsSuitablePosition(MapCell& mapCell);
    bool CheckForCoord(Item& item, MapCell& mapCell);
    bool CheckForMapBounds(const std::vector<Coord>& globalItemCellCoords) const;
    bool CheckForFilledCells(const std::vector<Coord>& globalItemCellCoords) const;
    void PlayErrorAnimation(const std::vector<Coord>& globalItemCellCoords);
    void InstantiateObjectAndFillMapCells(MapCell& mapCell);
    void CheckAndClearMapCells(ItemObject* targetItemObject);
    void CheckForRemainingMoney();

    // --- plots on offer ---
    MapCellGroup* GetNextMapCellGroup() const;
    void SetCellGroupUI();

  private:
    Routine WaitAndSetCellGroupUI();
    void DropSavedCellsOffTheField();
    bool InsideLimits(Coord coord) const;
    std::int32_t CurrentMoney() const;

    // The lookup's index: the first registered cell of every coordinate. It answers exactly what
    // a scan of _cellContainer in registration order would, without walking ten thousand cells.
    std::unordered_map<Coord, std::size_t> _cellIndex;
    // Registered cells that are Filled, kept by the cells themselves.
    std::int64_t _filledCells = 0;
    std::uint64_t _moneyChangedToken = 0;
    bool _listeningToMoney = false;
};

}  // namespace gf
