// A plot: cells that are bought, locked and unlocked together, and that give their crops the
// fill bonus when every one of them holds a crop.
//
// Whether a plot is bought is never stored as such: it is read from its cells' saved entries
// (an initially locked plot counts as bought once one of its cells has an entry that is not
// Locked). Keep it that way; the map's offer of the next plot relies on the same test.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Usable.h"
#include "platform/engine.h"

namespace gf {

class Button;
class GameController;
class GameData;
class Map;
class MapCell;
class Text;

class MapCellGroup : public Usable {
  public:
    // While set, completing the plot starts the cells' bonus glow without its one-off burst
    // (a crop restored from the save, not planted now).
    bool quietBonus = false;
    static constexpr const char* kTypeName = "MapCellGroup";

    // --- set by the authors ---
    Ref<Button> _unlockButton;
    Ref<Text> _priceText;
    // Handed over by the map at its creation from its price list.
    std::int32_t _unlockPrice = 0;
    bool _isInitiallyLocked = false;

  private:
    Ref<gf::Map> _map;
    std::vector<Ref<MapCell>> _cellContainer;
    std::int64_t _countedCells = 0;
    std::int64_t _filledCells = 0;
    Ref<GameController> _gameController;

  public:
    gf::Map* Map() const { return _map.get(); }
    const std::vector<Ref<MapCell>>& Cells() const { return _cellContainer; }

    // Creation: finds its map on itself or an ancestor.
    void Awake() override;
    void Start() override;

    void AddMapCell(MapCell* mapCell);
    bool IsUnlocked() const;
    // Whether the money covers the plot's price, so its price tag would sell it.
    bool IsUsable() const override;
    // The unlock button's click.
    void CheckAndUnlockCells();
    void UnlockCells(bool playParticles, bool spendMoney);
    void LockCells();
    void SetUI(bool enabled);
    // After every fill of one of the plot's cells.
    void CheckAndSetBonus();
    bool IsFullyFilled() const;
    // Kept by the registered cells: one became filled (+1) or stopped being filled (-1), or
    // one goes away.
    void CountFilled(int change) { _filledCells += change; }
    void CountLeaving(bool filled) {
        --_countedCells;
        if (filled) --_filledCells;
    }
    Routine InitializeCells();

  private:
    GameData* gameData() const;
};

}  // namespace gf
