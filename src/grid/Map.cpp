/*
 * Keeps the field's cells in registration order with a coordinate index beside them, and runs
 * planting, harvesting, the money top-up and the offer of the next plot on top of that registry.
 * Cells register themselves in their own Start and afterwards report each change into or out of
 * Filled, so the emptiness test reads a counter instead of scanning. A pointer event on a cell
 * tests the footprint here, then creates the crop and has the covered cells fill themselves;
 * harvesting goes back through the crop's used cells. Lookups made before the cells have
 * registered find nothing.
 */
#include "grid/Map.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/GameController.h"
#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/ItemObject.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "platform/tweens.h"

namespace gf {

void Map::Awake() {
    if (!HasPriceForEveryPlot()) {
        Log::Error("Map: " + std::to_string(_cellGroups.size()) + " plots but only " +
                   std::to_string(prices.size()) +
                   " prices; the plots without one keep the price they were built with");
    }
    // The shorter list decides: with 5 plots and 3 prices, plots 0 to 2 are priced and 3 and 4
    // stay untouched, while surplus prices are ignored.
    const std::size_t priced = std::min(prices.size(), _cellGroups.size());
    for (std::size_t i = 0; i < priced; ++i) {
        if (MapCellGroup* group = _cellGroups[i].get()) group->_unlockPrice = prices[i];
    }
}

void Map::Start() {
    Tweens::Init(2000, 1000);
    _gameController = GameController::Request();
    if (GameController* gc = _gameController.get()) {
        _moneyChangedToken =
            gc->onMoneyChanged.AddListener(life(), [this] { CheckForRemainingMoney(); });
        // Lets OnDestroy tell a real subscription from a token still at its initial 0, as when no
        // controller was found.
        _listeningToMoney = true;
    }
    StartCoroutine(WaitAndSetCellGroupUI());
}

void Map::OnDestroy() {
    if (!_listeningToMoney) return;
    _listeningToMoney = false;
    if (GameController* gc = _gameController.get()) {
        gc->onMoneyChanged.RemoveListener(_moneyChangedToken);
    }
}

Routine Map::WaitAndSetCellGroupUI() {
    // Every cell and plot of the field finishes its own first-frame set-up before this runs.
    co_await EndOfFrame{};
    // Runs after the wait because it judges the saved entries by the registered cells; any
    // earlier, cells still to register would look foreign and lose their saved state.
    DropSavedCellsOffTheField();
    SetCellGroupUI();
}

void Map::DropSavedCellsOffTheField() {
    GameController* gc = _gameController.get();
    GameData* data = gc ? gc->GetGameData() : nullptr;
    // With no cell registered every entry would count as off the field, and the whole saved record
    // would be erased.
    if (!data || !data->MapCells || _cellContainer.empty()) return;
    // A record from another farm's field (or another layout) holds cells this field has not;
    // left in, a larger farm later would read them as its own.
    std::vector<Coord> off;
    // The keys are gathered first and removed afterwards, so the dictionary is not changed while
    // it is being walked.
    for (const auto& entry : *data->MapCells)
        if (!GetMapCellAtCoord(entry.key)) off.push_back(entry.key);
    if (off.empty()) return;
    for (Coord c : off) data->MapCells->Remove(c);
    Log::Error("Map: the save held " + std::to_string(off.size()) +
               " cells outside this farm's field; they are dropped");
}

// --- the registry ---------------------------------------------------------------------------

void Map::AddMapCell(MapCell* cell) {
    if (!cell) return;
    _cellContainer.emplace_back(cell);
    // On a duplicate coordinate try_emplace keeps the earlier cell, so the later one is in the
    // container but no lookup returns it. The stored positions stay valid because the container
    // only grows.
    _cellIndex.try_emplace(cell->Coord(), _cellContainer.size() - 1);
    cell->CountIn(*this);
    // CountIn covers changes from now on only. A cell restored as Filled before it registered has
    // to be added here, or clearing it later would push the count below zero.
    if (cell->CellType() == CellType::Filled) ++_filledCells;
    // The largest of every registered cell's, each limit on its own; cells never leave.
    if (_cellContainer.size() == 1) {
        _rowLimit = cell->Coord().Row;
        _columnLimit = cell->Coord().Column;
    } else {
        _rowLimit = std::max(_rowLimit, cell->Coord().Row);
        _columnLimit = std::max(_columnLimit, cell->Coord().Column);
    }
}

MapCell* Map::GetMapCellAtCoord(Coord coord) const {
    auto it = _cellIndex.find(coord);
    if (it == _cellIndex.end()) return nullptr;
    return _cellContainer[it->second].get();
}

bool Map::IsMapEmpty() const {
    return _filledCells <= 0;
}

// --- planting and harvesting ---------------------------------------------------------------

std::vector<Coord> Map::GetFootprint(Coord startCell, Coord size) {
    std::vector<Coord> footprint;
    if (size.Row <= 0 || size.Column <= 0) return footprint;
    // Widened before multiplying, so the product is not computed in 32 bits.
    footprint.reserve(static_cast<std::size_t>(size.Row) * static_cast<std::size_t>(size.Column));
    for (std::int32_t i = 0; i < size.Row; ++i) {
        // A size of (2, 3) from start (4, 1) gives (4, 1), (4, 2), (4, 3), (5, 1), (5, 2), (5, 3).
        for (std::int32_t j = 0; j < size.Column; ++j) footprint.push_back(startCell + Coord(i, j));
    }
    return footprint;
}

bool Map::InsideLimits(Coord c) const {
    // Both limits are inclusive, being the largest registered row and column. This is only the
    // enclosing rectangle: a coordinate inside it may still have no cell.
    return c.Row >= 0 && c.Row <= _rowLimit && c.Column >= 0 && c.Column <= _columnLimit;
}

std::int32_t Map::CurrentMoney() const {
    GameController* gc = GameController::Instance();
    GameData* data = gc ? gc->GetGameData() : nullptr;
    return data ? data->money : 0;
}

bool Map::IsSuitablePosition(MapCell& mapCell) {
    gf::ItemController* controller = _itemController.get();
    Item* item = controller ? controller->SelectedItem() : nullptr;
    if (!item) return false;
    return CheckForCoord(*item, mapCell);
}

bool Map::CheckForCoord(Item& item, MapCell& mapCell) {
    const std::vector<Coord> footprint = GetFootprint(mapCell.Coord(), item.Size());
    // Either failure flashes the footprint, so a caller that gets false need not show the refusal
    // itself.
    if (CheckForMapBounds(footprint) && CheckForFilledCells(footprint)) return true;
    PlayErrorAnimation(footprint);
    return false;
}

bool Map::CheckForMapBounds(const std::vector<Coord>& globalItemCellCoords) const {
    for (Coord c : globalItemCellCoords) {
        if (!InsideLimits(c)) return false;
    }
    return true;
}

bool Map::CheckForFilledCells(const std::vector<Coord>& globalItemCellCoords) const {
    for (Coord c : globalItemCellCoords) {
        // A hole in the grid is no free cell either.
        MapCell* cell = GetMapCellAtCoord(c);
        if (!cell || cell->CellType() != CellType::Empty) return false;
    }
    return true;
}

void Map::PlayErrorAnimation(const std::vector<Coord>& globalItemCellCoords) {
    // Only the free part of the footprint flashes.
    for (Coord c : globalItemCellCoords) {
        if (!InsideLimits(c)) continue;
        MapCell* cell = GetMapCellAtCoord(c);
        if (cell && cell->CellType() == CellType::Empty) cell->PlayErrorAnimation();
    }
}

void Map::InstantiateObjectAndFillMapCells(MapCell& mapCell) {
    // Every test that can refuse the planting comes before the payment.
    gf::ItemController* controller = _itemController.get();
    Item* kind = controller ? controller->SelectedItem() : nullptr;
    if (!kind) return;
    if (!controller->AlternativeEconomy() && kind->Price() > CurrentMoney()) return;
    if (!IsSuitablePosition(mapCell)) return;

    const Coord size = kind->Size();
    GameObject* copy = kind->InstantiateItemObject(mapCell.Coord());
    if (!copy) return;
    copy->transform().SetPosition(mapCell.transform().position());
    if (Transform* holder = _itemHolder.get()) copy->transform().SetParent(holder, true);

    ItemObject* crop = copy->GetComponent<ItemObject>();
    if (!crop) {
        Log::Error("Map: the template of the selected crop kind has no crop component");
        return;
    }
    crop->Fall();
    // Each Fill records its coordinate on the crop, which is what CheckAndClearMapCells later
    // relies on to find the cells again. Passing true marks a fresh planting, with particles and
    // the plot's full bonus burst, unlike the quiet fills of a restored crop.
    for (Coord c : GetFootprint(mapCell.Coord(), size)) {
        if (MapCell* cell = GetMapCellAtCoord(c)) cell->Fill(crop, true);
    }
}

void Map::CheckAndClearMapCells(ItemObject* targetItemObject) {
    if (!targetItemObject) return;
    // Only the cells the crop was planted on can hold it: they are looked up by coordinate and
    // visited in registration order. The first of them harvests it; each of them then finds
    // it harvested.
    std::vector<std::size_t> slots;
    if (const auto& used = targetItemObject->UsedCells()) {
        // The positions are copied out before any cell is touched, so the harvest below does not
        // depend on the crop's own list staying unchanged.
        slots.reserve(static_cast<std::size_t>(used->Count()));
        for (const Coord& c : *used)
            if (auto it = _cellIndex.find(c); it != _cellIndex.end()) slots.push_back(it->second);
    }
    // A position in the container is the registration order, so sorting restores that order, and
    // unique, which drops only neighbours, then removes repeats: 7, 3, 7 becomes 3, 7.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    for (std::size_t slot : slots) {
        if (MapCell* cell = _cellContainer[slot].get()) cell->CheckAndClear(targetItemObject);
    }
}

void Map::CheckForRemainingMoney() {
    // While any crop stands on the field there is no top-up, however little money is left.
    if (!IsMapEmpty()) return;
    gf::ItemController* controller = _itemController.get();
    GameController* gc = _gameController.get();
    if (!controller || !gc) return;
    const std::int32_t cheapest = controller->GetCheapestItemPrice();
    const std::int32_t money = CurrentMoney();
    if (money >= cheapest) return;
    // With a price of 50 and money at 30 the help is 20. The subtraction is done in 64 bits
    // because negative money could carry the difference past the 32-bit range; it is then capped
    // at the largest 32-bit value.
    const std::int64_t missing = static_cast<std::int64_t>(cheapest) - money;
    // AddMoney raises money-changed again; that nested call finds the money at the price.
    const int help =
        static_cast<int>(std::min<std::int64_t>(missing, std::numeric_limits<std::int32_t>::max()));
    gc->AddMoney(help);
    onTopUp.Invoke(help);
}

// --- plots on offer --------------------------------------------------------------------------

MapCellGroup* Map::GetNextMapCellGroup() const {
    for (const Ref<MapCellGroup>& group : _cellGroups) {
        if (group && !group->IsUnlocked()) return group.get();
    }
    return nullptr;
}

void Map::SetCellGroupUI() {
    MapCellGroup* next = GetNextMapCellGroup();
    // Once every plot is unlocked there is nothing to offer, and no plot's SetUI is called.
    if (!next) return;
    for (const Ref<MapCellGroup>& group : _cellGroups) {
        // Every plot is told, not just the offered one, so exactly the first locked plot in sale
        // order gets true and the rest get false.
        if (group) group->SetUI(group.get() == next);
    }
}

}  // namespace gf
