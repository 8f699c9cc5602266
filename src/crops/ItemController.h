// ItemController: the catalogue list, its one selected entry and its economy. Choosing an entry
// and the harvest tool exclude each other; this is where that is kept.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class Harvester;
class Item;

class ItemController : public Component {
  public:
    static constexpr const char* kTypeName = "ItemController";

    // Authored.
    Ref<Harvester> _harvester;
    Ref<Scrollbar> _scrollbar;
    bool _alternativeEconomy = false;

    Item* SelectedItem() const { return _selectedItem.get(); }
    // The entry chosen last, kept while the tongs are in use, so a drag over free cells with
    // the tongs on plants it again.
    Item* LastSelectedItem() const { return _lastSelectedItem.get(); }
    bool AlternativeEconomy() const { return _alternativeEconomy; }

    void AddItem(Item* item);
    void SelectItem(Item* item);
    void DeselectItem();
    void SelectHarvester();
    // The lowest price in the catalogue; 0 (with an error line) for an empty one.
    int GetCheapestItemPrice() const;
    // Scrolls the list so the entry shows: 1 for the first, 1/count for the last.
    void ShowItemInList(Item* item);

    const std::vector<Ref<Item>>& Items() const { return _itemContainer; }

  private:
    Ref<Item> _selectedItem;
    Ref<Item> _lastSelectedItem;
    std::vector<Ref<Item>> _itemContainer;
};

}  // namespace gf
