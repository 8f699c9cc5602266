/*
 * Ties a catalogue entry to the money: taps and money changes both lead to SetBackground,
 * SetSelected and Animate, which settle what is usable, what is chosen and how it looks. In the
 * normal economy InstantiateItemObject charges the price at each planting; in the alternative one
 * Unlock charges it once and planting is free. Start takes the shared game data, without which
 * Money reads 0. The choice is held on both sides, as a flag here and as a reference in
 * ItemController, and Select updates both.
 */
#include "crops/Item.h"

#include <cmath>
#include <string>

#include "core/GameController.h"
#include "core/GameData.h"
#include "core/PriceText.h"
#include "core/TimeController.h"
#include "core/TimeText.h"
#include "crops/ItemController.h"
#include "crops/ItemObject.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/SoundController.h"
#include "platform/tweens.h"
#include "upgrades/UpgradeEffects.h"

namespace gf {

void Item::Start() {
    // The order in which entries register is the order ShowItemInList counts by when it scrolls.
    if (_itemController) _itemController->AddItem(this);

    _button = GetComponent<Button>();
    if (_button) _button->onClick.AddListener(life(), [this] { OnButtonClick(); });

    _gameController = GameController::Request();
    if (_gameController) {
        _moneyToken =
            _gameController->onMoneyChanged.AddListener(life(), [this] { OnMoneyChanged(); });
        _gameData = _gameController->SharedGameData();
    }

    _initialScale = transform().localScale();
    _image = GetComponent<Image>();
    _timeController = TimeController::Request();
    // A bought cooking speed shortens the time shown, like the time the next planting gets.
    if (UpgradeEffects* effects = UpgradeEffects::Instance())
        effects->onChanged.AddListener(life(), [this] { UpdateGrowingTimeText(); });

    UpdatePriceText();
    UpdateGrowingTimeText();
    UpdateSizeText();
    // Needs the game data and image fetched above. _usable starts false, so an entry usable from
    // the beginning raises onUsableChanged here.
    SetBackground();
}

void Item::OnDestroy() {
    if (_gameController) _gameController->onMoneyChanged.RemoveListener(_moneyToken);
    _animation.Kill();
}

GameObject* Item::InstantiateItemObject(Coord startCell) {
    if (!ItemObjectTemplate) {
        Log::Error("Item " + gameObject().name + " has no crop template");
        return nullptr;
    }
    if (!AlternativeEconomy()) {
        if (_price > Money()) return nullptr;
        // Spending runs OnMoneyChanged before the copy exists: with 25 in hand and a price of 20,
        // 5 is left and this entry has already dropped its selection when the crop is made.
        DecreaseMoney();
    }
    GameObject* copy = scene().Instantiate(*ItemObjectTemplate);
    if (auto* crop = copy->GetComponent<ItemObject>()) {
        // An elapsed time of 0 marks a fresh planting, which is when the crop plays its dirt sound
        // and light vibration.
        crop->InitializeAndStartGrowing(UpgradeEffects::PlantedGrowingTime(_growingTime),
                                        UpgradeEffects::PlantedEarning(_earning), startCell, 0);
    } else {
        Log::Error("Crop template " + ItemObjectTemplate->name + " has no crop component");
    }
    return copy;
}

// Clears only this entry's flag; ItemController::DeselectItem calls it and then resets its own
// reference.
void Item::Deselect() {
    SetSelected(false);
    Animate();
}

bool Item::SelectAgain() {
    // Reads the money afresh instead of using _usable, which is as old as the last money change
    // heard.
    if (AlternativeEconomy() ? !IsItemUnlocked() : Money() < _price) return false;
    Select();
    return _isSelected;
}

void Item::OnButtonClick() {
    RefuseIfOutOfReach();
    ShowMarker(false);
    if (_itemController && _itemController->SelectedItem() == this) {
        _itemController->DeselectItem();
        return;
    }
    bool affordable = Money() >= _price;
    if (!AlternativeEconomy()) {
        if (affordable) Select();
        return;
    }
    if (affordable && !IsItemUnlocked()) {
        Unlock();  // buying a kind does not select it
        return;
    }
    // Reached by a bought kind, or by an unbought one the money does not cover; for the latter
    // Select returns at once.
    Select();
}

void Item::OnMoneyChanged() {
    // An entry the farm does not sell is not announced, and waits to be shown again.
    if (!gameObject().activeSelf()) return;
    SetBackground();
    CheckForDeselection();
    CheckAndShowPopUp();
}

void Item::Select() {
    if (AlternativeEconomy() && !IsItemUnlocked()) return;
    SetSelected(true);
    Animate();
    // SelectItem deselects only a different entry, so the flag set above survives when this one is
    // already held. It also switches the harvest tool off.
    if (_itemController) _itemController->SelectItem(this);
    if (auto* haptics = HapticFeedbackController::Instance()) haptics->VibrateSelection();
    if (auto* sound = SoundController::Instance()) sound->PlayAudio(sound->select, 0, 1);
}

void Item::SetSelected(bool selected) {
    // Keeps the event to real flips, since CheckForDeselection passes false at every money change
    // that leaves the price out of reach.
    if (selected == _isSelected) return;
    _isSelected = selected;
    onSelectedChanged.Invoke();
}

void Item::Animate() {
    Vector3 target = _isSelected ? _initialScale * _scaleAnimationAmount : _initialScale;
    _animation.Kill();
    float timeScale = _timeController ? _timeController->TimeScale() : 1.0f;
    _animation = Tweens::Scale(transform(), target, _scaleAnimationDuration * timeScale);
}

void Item::SetBackground() {
    const bool usable = AlternativeEconomy() ? IsItemUnlocked() : Money() >= _price;
    if (usable != _usable) {
        _usable = usable;
        // Raised before the image test, so an entry without an image still reports the change;
        // listeners run before the sprite is swapped.
        onUsableChanged.Invoke();
    }
    if (!_image) return;
    _image->sprite = _usable ? _unlockedBackground : _lockedBackground;
}

// A tap on a cut the money does not reach is answered, unless the tap only puts down the cut
// in hand or picks a kind already bought; decided before the tap changes anything.
void Item::RefuseIfOutOfReach() {
    GameController* gc = _gameController.get();
    const GameData* data = gc ? gc->GetGameData() : nullptr;
    if (!data) return;
    const bool inUse = _itemController && _itemController->SelectedItem() == this;
    // In the alternative economy _usable means bought, so a bought kind is not refused. In the
    // normal one, 19 in hand against a price of 20 is refused unless this entry is the one
    // selected; exactly 20 is enough.
    if (data->money < _price && !inUse && (!AlternativeEconomy() || !_usable)) onRefused.Invoke();
}

// Drops the flag and the enlarged scale but leaves the controller's reference, so the next tap on
// this entry goes to DeselectItem.
void Item::CheckForDeselection() {
    if (AlternativeEconomy() || Money() >= _price) return;
    SetSelected(false);
    Animate();
}

void Item::CheckAndShowPopUp() {
    if (Money() < _price) {
        ShowMarker(false);
        return;
    }
    const std::string& name = KindName();
    if (!AlternativeEconomy()) {
        if (!_gameData || !_gameData->UnlockedItems) return;
        if (_gameData->UnlockedItems->Contains(name) || name == kFreeKindName) return;
        // Recorded before the marker shows, so later money changes return above and leave the
        // marker as it is. The alternative economy records nothing here and shows the marker again
        // at each change while the kind is affordable and unbought.
        _gameData->UnlockedItems->Add(name);
    } else if (IsItemUnlocked()) {
        return;
    }
    if (_itemController) _itemController->ShowItemInList(this);
    ShowMarker(true);
}

bool Item::IsItemUnlocked() const {
    const std::string& name = KindName();
    if (name == kFreeKindName) return true;
    return _gameData && _gameData->UnlockedItems && _gameData->UnlockedItems->Contains(name);
}

void Item::Unlock() {
    if (Money() < _price) return;
    // Paying comes first, so the nested OnMoneyChanged still sees the kind as unbought. With 50 in
    // hand and a price of 20, the 30 left makes it show the marker again, and the
    // ShowMarker(false) at the end takes it down.
    DecreaseMoney();
    if (_gameData) {
        if (!_gameData->UnlockedItems)
            _gameData->UnlockedItems = std::make_shared<NetList<std::string>>();
        _gameData->UnlockedItems->Add(KindName());
    }
    SetBackground();
    ShowMarker(false);
}

void Item::DecreaseMoney() {
    if (Money() >= _price && _gameController) _gameController->SpendMoney(_price);
}

void Item::UpdatePriceText() {
    if (_priceText) _priceText->text = PriceText::GetText(_price);
}

void Item::UpdateGrowingTimeText() {
    if (_growingTimeText)
        _growingTimeText->text = GrowingTimeText(UpgradeEffects::PlantedGrowingTime(_growingTime));
}

std::string Item::GrowingTimeText(float seconds) {
    // From an hour on (the slow cuts), tenths of an hour: "8:00:00" is wider than the entry's
    // corner.
    if (seconds >= 3600) {
        // One tenth of an hour is 360 seconds: 5400 gives 15 tenths and "1.5h", 28800 gives 80 and
        // "8h", with no decimal when it is zero.
        const long tenths = std::lround(static_cast<double>(seconds) / 360.0);
        std::string text = std::to_string(tenths / 10);
        if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
        return text + "h";
    }
    return TimeText::GetText(seconds);
}

void Item::UpdateSizeText() {
    if (_sizeText) _sizeText->text = std::to_string(_size.Row) + "x" + std::to_string(_size.Column);
}

bool Item::AlternativeEconomy() const {
    return _itemController && _itemController->AlternativeEconomy();
}

int Item::Money() const {
    return _gameData ? _gameData->money : 0;
}

// The template's name is the key in UnlockedItems, so renaming a template makes its kind count as
// new. The fallback is static because a reference is returned.
const std::string& Item::KindName() const {
    static const std::string none;
    return ItemObjectTemplate ? ItemObjectTemplate->name : none;
}

void Item::ShowMarker(bool shown) {
    if (_newItemTextObject) _newItemTextObject->SetActive(shown);
}

}  // namespace gf
