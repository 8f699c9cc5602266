/*
 * Works out every frame which opening step the player has reached and shows its hint while there
 * is something to act on. Update asks CurrentStep for the first step Done does not accept, then
 * HintApplies whether its hint is of use right now. Two events feed these answers: a money change
 * raises the saved peak that Done compares with the starting balance, and a level load replaces
 * the map whose plots both look at. The step itself is stored nowhere but derived afresh at each
 * call.
 */
#include "flow/Onboarding.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/GameData.h"
#include "crops/ItemController.h"
#include "flow/LevelController.h"
#include "grid/Map.h"
#include "grid/MapCellGroup.h"

namespace gf {

namespace {

// What a new record starts with; a balance above it was earned.
int StartingMoney() {
    // Built once, on the first call, because Done may need it several times a frame.
    static const int money = GameData().money;
    return money;
}

}  // namespace

void Onboarding::Start() {
    _gameController = GameController::Request();
    _levelController = LevelController::Request();
    if (GameController* gc = _gameController.get())
        gc->onMoneyChanged.AddListener(life(), [this] { KeepHighScore(); });
    // After the screens' own listener, which shows the prompt and the hints at every load.
    if (LevelController* lc = _levelController.get()) {
        lc->onLevelLoaded.AddListener(life(), [this] { OnLevelLoaded(); });
        // A level that loaded before this ran raised its event unheard, so it is handled here.
        if (lc->currentLevelObject()) OnLevelLoaded();
    }
    KeepHighScore();
}

GameData* Onboarding::Data() const {
    GameController* gc = _gameController.get();
    return gc ? gc->GetGameData() : nullptr;
}

void Onboarding::KeepHighScore() {
    if (GameData* data = Data()) data->highScore = std::max(data->highScore, data->money);
}

void Onboarding::OnLevelLoaded() {
    GameObject* level = _levelController ? _levelController->currentLevelObject() : nullptr;
    _map = level ? level->GetComponentInChildren<Map>(true) : nullptr;
    // Asked only after _map is set, since IsFresh goes through Done, which may search the new
    // level's plots.
    if (_tapToPlay && !IsFresh()) _tapToPlay->SetActive(false);
}

bool Onboarding::IsFresh() const {
    return CurrentStep() == Step::PickCut && !_cutPicked;
}

// Evidence is tried from the asked step onward: at level 1 with an empty field, Done(Step::Plant)
// finds no crops but falls through and returns true at the latest on level > 0. Without a record
// every step counts as done, so no hint shows.
bool Onboarding::Done(Step step) const {
    GameData* data = Data();
    if (!data) return true;
    switch (step) {
        case Step::PickCut:
            if (_cutPicked || (_itemController && _itemController->SelectedItem())) return true;
            [[fallthrough]];
        case Step::Plant:
            if (data->ItemObjects && data->ItemObjects->Count() > 0) return true;
            [[fallthrough]];
        case Step::Harvest:
            // The peak is compared, not the balance, so spending cannot undo the step: from 100 up
            // to 120 and down to 70, highScore stays 120.
            if (data->highScore > StartingMoney()) return true;
            [[fallthrough]];
        case Step::BuyPlot: {
            if (data->level > 0) return true;
            // A plot that was open from the start proves no purchase, so it is passed over.
            if (const Map* map = _map.get())
                for (const Ref<MapCellGroup>& plot : map->_cellGroups)
                    if (plot && plot->_isInitiallyLocked && plot->IsUnlocked()) return true;
        }
            [[fallthrough]];
        case Step::OpenUpgrades:
            if (_upgradesOpened || firstUpgradePrice <= 0) return true;
            if (data->UpgradeData)
                for (const auto& entry : *data->UpgradeData)
                    if (entry.value > 0) return true;
            return false;
        case Step::Done:
            return true;
    }
    return true;
}

Onboarding::Step Onboarding::CurrentStep() const {
    for (int s = 0; s < static_cast<int>(Step::Done); ++s)
        if (!Done(static_cast<Step>(s))) return static_cast<Step>(s);
    return Step::Done;
}

bool Onboarding::HintApplies(Step step) const {
    GameData* data = Data();
    if (!data) return false;
    switch (step) {
        case Step::PickCut:
        case Step::Plant:
            return true;
        case Step::Harvest:
            if (data->ItemObjects)
                for (const auto& entry : *data->ItemObjects)
                    if (entry.value && entry.value->TimeElapsed >= entry.value->GrowingTime)
                        return true;
            return false;
        case Step::BuyPlot: {
            const Map* map = _map.get();
            const MapCellGroup* next = map ? map->GetNextMapCellGroup() : nullptr;
            return next && data->money >= next->_unlockPrice;
        }
        case Step::OpenUpgrades:
            return data->money >= firstUpgradePrice;
        case Step::Done:
            return false;
    }
    return false;
}

void Onboarding::Update() {
    // Latched, because clearing the selection before planting could otherwise bring the first hint
    // back.
    if (_itemController && _itemController->SelectedItem()) _cutPicked = true;
    GameController* gc = _gameController.get();
    const Step step = CurrentStep();
    // Only while a farm is played: the level-end screens have no hints.
    const bool shown = gc && gc->isGameStarted && !(_yieldTo && _yieldTo->activeInHierarchy()) &&
                       HintApplies(step);
    // HintApplies is false for Step::Done, which keeps the index within the five hints, 0 to 4.
    if (shown && _hintText) _hintText->text = kHints[static_cast<std::size_t>(step)];
    if (_hintParent && _hintParent->activeSelf() != shown) _hintParent->SetActive(shown);
    // The prompt belongs to a game not yet begun; the first step begins it.
    if (_tapToPlay && _tapToPlay->activeSelf() && step != Step::PickCut)
        _tapToPlay->SetActive(false);
}

}  // namespace gf
