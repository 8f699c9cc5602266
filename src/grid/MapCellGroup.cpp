/*
 * Takes a plot from set-up through purchase to its fill bonus. Cells register through AddMapCell,
 * and InitializeCells waits until the end of the frame before it settles the plot as open or
 * locked. A click on the unlock button pays, opens the cells, tells the map and then asks for a
 * save, in that order. Fullness comes from two counters that registered cells keep current, so
 * testing it needs no scan.
 */
#include "grid/MapCellGroup.h"

#include "core/GameController.h"
#include "core/PriceText.h"
#include "crops/ItemObject.h"
#include "crops/ObjectStorage.h"
#include "feedback/SoundController.h"
#include "flow/UIController.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "platform/ui.h"

namespace gf {

void MapCellGroup::Awake() {
    _map = GetComponentInParent<gf::Map>();
}

void MapCellGroup::Start() {
    _gameController = GameController::Request();
    // The price is fixed, so the answer moves only with the money (and with the controller
    // found now).
    if (GameController* gc = _gameController.get())
        gc->onMoneyChanged.AddListener(life(), [this] { onUsableChanged.Invoke(); });
    onUsableChanged.Invoke();
    if (Button* button = _unlockButton.get()) {
        button->onClick.AddListener(life(), [this] { CheckAndUnlockCells(); });
        button->onRefused.AddListener(life(), [this] { onRefused.Invoke(); });
    }
    if (Text* label = _priceText.get()) label->text = PriceText::GetText(_unlockPrice);
    StartCoroutine(InitializeCells());
}

bool MapCellGroup::IsUsable() const {
    const GameData* data = gameData();
    return data && data->money >= _unlockPrice;
}

GameData* MapCellGroup::gameData() const {
    GameController* gc = _gameController.get();
    return gc ? gc->GetGameData() : nullptr;
}

// The cell must already have its restored state: a filled one is counted here, because CountFilled
// only brings later changes.
void MapCellGroup::AddMapCell(MapCell* mapCell) {
    if (!mapCell) return;
    _cellContainer.emplace_back(mapCell);
    mapCell->CountIn(*this);
    ++_countedCells;
    if (mapCell->CellType() == CellType::Filled) ++_filledCells;
}

Routine MapCellGroup::InitializeCells() {
    // An initially open plot leaves here with its cells untouched. For a locked one, false may
    // only mean that no cell has registered yet, so the question is asked again after the wait.
    if (IsUnlocked()) {
        SetUI(false);
        co_return;
    }
    // The cells register in their own first-frame set-up; by the end of the frame all have.
    co_await EndOfFrame{};
    if (IsUnlocked()) {
        // The plot was bought earlier, so its cells open without particles, sound, charge or a new
        // save.
        UnlockCells(false, false);
    } else {
        LockCells();
    }
}

bool MapCellGroup::IsUnlocked() const {
    if (!_isInitiallyLocked) return true;
    // The saved entries decide, not the cells' current states.
    GameData* data = gameData();
    if (!data || !data->MapCells) return false;
    for (const Ref<MapCell>& cell : _cellContainer) {
        if (!cell) continue;
        const std::shared_ptr<MapCellData>* entry = data->MapCells->Find(cell->Coord());
        // One such entry is enough, and a cell without an entry says nothing either way.
        if (entry && *entry && (*entry)->CellType != CellType::Locked) return true;
    }
    return false;
}

void MapCellGroup::CheckAndUnlockCells() {
    GameData* data = gameData();
    // The money is tested again at the click, since nothing further down refuses the purchase.
    // Having exactly the price is enough.
    if (!data || data->money < _unlockPrice) return;
    UnlockCells(true, true);
}

void MapCellGroup::UnlockCells(bool playParticles, bool spendMoney) {
    if (spendMoney) {
        if (GameController* gc = _gameController.get()) gc->SpendMoney(_unlockPrice);
        if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->buy, 0, 1);
    }
    SetUI(false);
    if (playParticles) {
        if (ObjectStorage* storage = ObjectStorage::Instance()) {
            storage->PlayParticle(storage->areaBuyParticle,
                                  transform().position() + Vector3(0, 2, 0), Vector3(-90, 0, 0));
        }
    }
    for (const Ref<MapCell>& cell : _cellContainer) {
        if (cell) cell->UnlockCell();
    }
    if (gf::Map* map = _map.get()) {
        // Comes after the cells are unlocked, because the test for a bought plot reads the entries
        // they write.
        map->SetCellGroupUI();
        if (spendMoney) map->onPlotBought.Invoke();
    }
    // Comes last, so the money spent and the cells' new entries are both in place when the save is
    // asked for.
    if (spendMoney)
        if (GameController* gc = _gameController.get()) gc->SaveAfterPurchase();
}

void MapCellGroup::LockCells() {
    for (const Ref<MapCell>& cell : _cellContainer) {
        if (cell) cell->LockCell();
    }
}

void MapCellGroup::SetUI(bool enabled) {
    if (Text* label = _priceText.get()) label->gameObject().SetActive(enabled);
    if (Button* button = _unlockButton.get()) button->gameObject().SetActive(enabled);
}

bool MapCellGroup::IsFullyFilled() const {
    // With 9 cells counted, 8 filled is not enough and 9 is.
    return _filledCells >= _countedCells;
}

void MapCellGroup::CheckAndSetBonus() {
    // The fill that completes the plot gives the bonus to every crop in it, including those
    // planted earlier.
    if (!IsFullyFilled()) return;
    for (const Ref<MapCell>& cell : _cellContainer) {
        if (!cell) continue;
        ItemObject* crop = cell->AssignedItemObject();
        if (!crop) continue;
        crop->SetBonus();
        cell->SetBonusEffect(true);
    }
    if (!quietBonus)
        if (GameController* game = _gameController.get()) game->onPlotFilled.Invoke();
    GameData* data = gameData();
    if (!data || data->HasBonusTutorialShown) return;
    if (UIController* ui = UIController::Instance()) ui->SetBonusTutorial(true);
    data->HasBonusTutorialShown = true;
}

}  // namespace gf
