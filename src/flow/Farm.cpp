#include "flow/Farm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/GameController.h"
#include "core/PriceText.h"
#include "core/TimeText.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/ItemObject.h"
#include "flow/UIController.h"
#include "grid/Map.h"
#include "grid/MapCellGroup.h"

namespace gf {

void Farm::Awake() {
    ShowCatalogue();
}

void Farm::ShowCatalogue() {
    ItemController* catalogue = _itemController.get();
    if (!catalogue) return;
    // Entries that never showed have not joined the list yet; they join when first shown.
    for (Item* entry : catalogue->gameObject().GetComponentsInChildren<Item>(true)) {
        const std::string& kind =
            entry->ItemObjectTemplate ? entry->ItemObjectTemplate->name : std::string();
        bool shown = cropNames.empty() ||
                     std::find(cropNames.begin(), cropNames.end(), kind) != cropNames.end();
        if (!shown && catalogue->SelectedItem() == entry) catalogue->DeselectItem();
        entry->gameObject().SetActive(shown);
    }
}

void Farm::Start() {
    _gameController = GameController::Request();
    GameController* gc = _gameController.get();
    if (!gc) return;
    _savedClock = std::max(0, gc->GetGameData()->stage);
    _secondsPlayed = static_cast<float>(_savedClock);
    _lastMoney = gc->GetGameData()->money;
    gc->onMoneyChanged.AddListener(life(), [this] {
        GameController* game = _gameController.get();
        if (!game || !game->GetGameData()) return;
        const std::int64_t now = game->GetGameData()->money;
        if (now > _lastMoney) _earnedHere += now - _lastMoney;
        _lastMoney = now;
    });
    gc->onLeavingLevel.AddListener(life(), [this] { LeaveFarm(); });
    if (Map* map = _map.get()) map->onPlotBought.AddListener(life(), [this] { CheckFinished(); });
    StartCoroutine(CheckWhenSettled());
}

void Farm::Update() {
    GameController* gc = _gameController.get();
    if (!gc || _finished || !gc->isGameStarted) return;
    _secondsPlayed += scene().deltaTime();
    gc->GetGameData()->stage = static_cast<std::int32_t>(
        std::min<double>(std::floor(_secondsPlayed), std::numeric_limits<std::int32_t>::max()));
}

Routine Farm::CheckWhenSettled() {
    // The plots read their saved cells in their own set-up; by the end of the frame all have.
    co_await EndOfFrame{};
    // Bought up before its clock ever ran: a save from a build whose farms never finished.
    // How long it took is not known, so the win screen says no time.
    _timeUnknown = _savedClock <= 0;
    CheckFinished();
    _timeUnknown = false;
}

int Farm::Stars() const {
    return StarsFor(_secondsPlayed, starSeconds);
}

int Farm::StarsFor(float seconds, const std::vector<int>& starSeconds) {
    if (starSeconds.size() < 2) return 3;
    if (seconds <= static_cast<float>(starSeconds[0])) return 3;
    if (seconds <= static_cast<float>(starSeconds[1])) return 2;
    return 1;
}

void Farm::CheckFinished() {
    Map* map = _map.get();
    GameController* gc = _gameController.get();
    if (_finished || endless || !map || !gc || !gc->isGameStarted) return;
    if (!IsBoughtUp()) return;
    _finished = true;
    if (_finishTimeText)
        _finishTimeText->text = _timeUnknown ? kFinishedUntimed : FinishTimeText(_secondsPlayed);
    if (_farmNameText) _farmNameText->text = farmName + " finished";
    if (_earnedText)
        _earnedText->text =
            "Earned " + PriceText::GetText(static_cast<float>(_earnedHere)) + " here";
    if (_nextFarmText) _nextFarmText->text = NextFarmText();
    gc->CompleteGame();
    if (UIController* ui = UIController::Instance()) ui->SetStars(Stars());
}

bool Farm::IsBoughtUp() const {
    const Map* map = _map.get();
    if (!map || map->GetNextMapCellGroup()) return false;
    // A field with nothing for sale was never a farm to finish.
    bool anyForSale = false;
    for (const Ref<MapCellGroup>& plot : map->_cellGroups)
        anyForSale = anyForSale || (plot && plot->_isInitiallyLocked);
    return anyForSale;
}

std::string Farm::NextFarmText() const {
    if (nextFarmName.empty()) return "";
    std::string text = "Next: " + nextFarmName;
    for (std::size_t i = 0; i < nextNewCuts.size(); ++i)
        text += (i == 0 ? "\nNew cuts: " : ", ") + nextNewCuts[i];
    return text;
}

std::string Farm::FinishTimeText(float seconds) {
    return "Finished in " + TimeText::GetText(seconds);
}

void Farm::LeaveFarm() {
    GameController* gc = _gameController.get();
    if (!gc) return;
    // What is ready would have been harvested a moment later; what still cooks is left behind.
    std::int64_t ripe = 0;
    if (Map* map = _map.get()) {
        for (ItemObject* crop : map->gameObject().GetComponentsInChildren<ItemObject>(true)) {
            if (crop->Status() == ItemStatus::ReadyForHarvest) ripe += crop->HarvestAmount();
            // The crops go with the farm at the end of the frame; until then a growing one would
            // write itself back into the record cleared below, and come back on the next farm.
            crop->LetGoOfRecord();
        }
    }
    if (ripe > 0)
        gc->AddMoney(static_cast<int>(
            std::min<std::int64_t>(ripe, std::numeric_limits<std::int32_t>::max())));
    GameData* data = gc->GetGameData();
    if (data->MapCells) data->MapCells->Clear();
    if (data->ItemObjects) data->ItemObjects->Clear();
    gc->Extras().cropBonuses.clear();  // their crops are gone with the farm
    data->stage = 0;
    _finished = true;  // its clock stops; the next farm starts its own
}

}  // namespace gf
