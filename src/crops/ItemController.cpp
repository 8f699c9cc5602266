#include "crops/ItemController.h"

#include <algorithm>

#include "crops/Harvester.h"
#include "crops/Item.h"

namespace gf {

void ItemController::AddItem(Item* item) {
    _itemContainer.emplace_back(item);
}

void ItemController::SelectItem(Item* item) {
    if (_selectedItem.get() != item) DeselectItem();
    _selectedItem = item;
    if (item) _lastSelectedItem = item;
    if (_harvester) _harvester->SetHarvestMode(false);
}

void ItemController::DeselectItem() {
    if (!_selectedItem) return;
    _selectedItem->Deselect();
    _selectedItem.reset();
}

void ItemController::SelectHarvester() {
    DeselectItem();
    if (_harvester) _harvester->SetHarvestMode(true);
}

int ItemController::GetCheapestItemPrice() const {
    bool found = false;
    int cheapest = 0;
    for (const Ref<Item>& item : _itemContainer) {
        // A kind this farm does not sell cannot keep the game going.
        if (!item || !item->gameObject().activeSelf()) continue;
        if (!found || item->Price() < cheapest) cheapest = item->Price();
        found = true;
    }
    if (!found) Log::Error("The catalogue has no entries, so no cheapest price");
    return cheapest;
}

void ItemController::ShowItemInList(Item* item) {
    auto it = std::find_if(_itemContainer.begin(), _itemContainer.end(),
                           [item](const Ref<Item>& r) { return r.get() == item; });
    if (it == _itemContainer.end()) {
        Log::Error("ShowItemInList: the entry is not in the catalogue");
        return;
    }
    // The list stays where the player left it while they plant with another entry; the new
    // entry's marker still shows, and the list goes to it once nothing else is in use.
    if (_selectedItem && _selectedItem.get() != item) return;
    float index = static_cast<float>(it - _itemContainer.begin());
    float count = static_cast<float>(_itemContainer.size());
    if (_scrollbar) _scrollbar->SetValue(1.0f - index / count);
}

}  // namespace gf
