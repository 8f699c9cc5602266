#include "grid/ItemHolder.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/GameController.h"
#include "core/ItemObjectData.h"
#include "crops/ItemObject.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"

namespace gf {
namespace {

std::string Where(Coord c) {
    return "(" + std::to_string(c.Row) + ", " + std::to_string(c.Column) + ")";
}

}  // namespace

void ItemHolder::Start() {
    _gameController = GameController::Instance();
    StartCoroutine(WaitAndInstantiate());
}

Routine ItemHolder::WaitAndInstantiate() {
    // The plots settle at the end of the first frame; the crops come back one frame later so
    // their fills are the last word on the cells.
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    InstantiateItemObjects();
}

TemplateRef ItemHolder::FindItemObjectTemplate(Type type) const {
    if (!type) return nullptr;
    for (const TemplateRef& candidate : _itemObjectTemplates) {
        if (candidate && candidate->name == type.FullName()) return candidate;
    }
    return nullptr;
}

void ItemHolder::InstantiateItemObjects() {
    GameController* gc = _gameController.get();
    GameData* data = gc ? gc->GetGameData() : nullptr;
    gf::Map* map = _map.get();
    if (!data) return;
    std::vector<Comeback> back;
    if (data->ItemObjects) back = MakeSavedCrops(*data, map);
    // Before a single crop fills its cells: each fill runs its plot's bonus check, which must
    // not count a cell whose crop is not coming back.
    if (map) FreeCellsNoCropComesBackTo(*map, back);
    // The bonuses the crops had been given are taken out before the fills: each fill gives
    // the crops of a full plot the bonus that holds now, which is not always theirs. What no
    // crop comes back to is dropped.
    std::map<GameExtras::CropKey, float> kept;
    gc->Extras().cropBonuses.swap(kept);
    for (const Comeback& c : back) {
        c.crop->InitializeAndStartGrowing(c.saved->GrowingTime, c.saved->Earning, c.startCell,
                                          c.saved->TimeElapsed);
        FillMapCells(c.usedCells, c.crop);
    }
    // A crop pays the bonus it had; one kept by no file of ours (an older build's, or none)
    // keeps the bonus its plot gives it now.
    for (const Comeback& c : back) {
        auto it = kept.find({data->level, c.startCell.Row, c.startCell.Column});
        if (it == kept.end()) continue;
        c.crop->SetBonus(it->second);
        if (map) ShowBonus(*map, c.usedCells);
    }
    // The top-up runs when money changes; a farm saved with no crop on the field and too
    // little money to plant would otherwise wait for a change that never comes.
    if (map) map->CheckForRemainingMoney();
}

std::vector<ItemHolder::Comeback> ItemHolder::MakeSavedCrops(GameData& data, gf::Map* map) {
    // Every crop brought back writes its own entry at once, so walk a copy.
    std::vector<std::pair<Coord, std::shared_ptr<ItemObjectData>>> snapshot;
    snapshot.reserve(static_cast<std::size_t>(data.ItemObjects->Count()));
    for (const auto& entry : *data.ItemObjects) snapshot.emplace_back(entry.key, entry.value);

    std::vector<Comeback> back;
    for (const auto& entry : snapshot) {
        // Named copies, not a structured binding: older clang cannot capture those in a lambda.
        const Coord& startCell = entry.first;
        const std::shared_ptr<ItemObjectData>& saved = entry.second;
        // A crop the field cannot take back (a record from another layout or build) is left out
        // and forgotten rather than brought back half-built.
        auto leaveOut = [&](const std::string& why) {
            Log::Error("ItemHolder: the saved crop at " + Where(startCell) + " " + why +
                       "; it is left out");
            data.ItemObjects->Remove(startCell);
        };
        if (!saved) {
            leaveOut("has no data");
            continue;
        }
        // A crop that would never ripen, or take money at its harvest, is no crop of ours.
        if (!std::isfinite(saved->GrowingTime)) {
            leaveOut("has a growing time that is not a number of seconds");
            continue;
        }
        if (saved->Earning < 0) {
            leaveOut("has a negative earning (" + std::to_string(saved->Earning) + ")");
            continue;
        }
        TemplateRef tmpl = FindItemObjectTemplate(saved->ItemType);
        if (!tmpl) {
            leaveOut("is of kind '" + saved->ItemType.FullName() + "', which has no template");
            continue;
        }
        MapCell* start = map ? map->GetMapCellAtCoord(startCell) : nullptr;
        std::vector<Coord> usedCells;
        if (saved->UsedCells) usedCells.assign(saved->UsedCells->begin(), saved->UsedCells->end());
        bool onGrid = start != nullptr && !usedCells.empty();
        for (Coord c : usedCells) onGrid = onGrid && map->GetMapCellAtCoord(c) != nullptr;
        if (!onGrid) {
            leaveOut("covers cells that are not on this field");
            continue;
        }

        GameObject* copy = scene().Instantiate(*tmpl);
        copy->transform().SetPosition(start->transform().position());
        copy->transform().SetParent(&transform(), true);
        ItemObject* crop = copy->GetComponent<ItemObject>();
        if (!crop || crop->GetItemType() != saved->ItemType) {
            scene().Destroy(copy);
            leaveOut("has a template '" + tmpl->name + "' without a crop of that kind");
            continue;
        }
        back.push_back({startCell, saved, crop, std::move(usedCells)});
    }
    return back;
}

void ItemHolder::FreeCellsNoCropComesBackTo(gf::Map& map, const std::vector<Comeback>& back) {
    // A cell saved as filled whose crop is not coming back would stay filled for good: nothing
    // could be planted or harvested there, the field would never count as empty again, and its
    // plot would count it as full.
    std::set<std::pair<std::int32_t, std::int32_t>> covered;
    for (const Comeback& c : back)
        for (Coord cell : c.usedCells) covered.insert({cell.Row, cell.Column});
    for (const Ref<MapCell>& cell : map.Cells()) {
        if (!cell || cell->CellType() != CellType::Filled || cell->AssignedItemObject()) continue;
        if (covered.count({cell->Coord().Row, cell->Coord().Column})) continue;
        Log::Error("ItemHolder: the cell at " + Where(cell->Coord()) +
                   " was saved as filled but no crop came back to it; it is empty again");
        cell->UnlockCell();
    }
}

void ItemHolder::ShowBonus(gf::Map& map, const std::vector<Coord>& coords) {
    for (Coord c : coords) {
        MapCell* cell = map.GetMapCellAtCoord(c);
        if (!cell) continue;
        // The glow the cells had, without the burst of a plot filled now.
        MapCellGroup* group = cell->CellGroup();
        if (group) group->quietBonus = true;
        cell->SetBonusEffect(true);
        if (group) group->quietBonus = false;
    }
}

void ItemHolder::FillMapCells(const std::vector<Coord>& coords, ItemObject* itemObject) {
    gf::Map* map = _map.get();
    if (!map || !itemObject) return;
    for (Coord c : coords) {
        if (MapCell* cell = map->GetMapCellAtCoord(c)) cell->Fill(itemObject, false);
    }
}

}  // namespace gf
