// Item: one entry of the crop catalogue. It shows its kind's price, growing time and footprint,
// shows by its background whether the kind can be had, selects the kind for planting and makes
// the planted copies for the grid.
//
// Before changing it: OnMoneyChanged runs inside every AddMoney / SpendMoney call, for every
// entry, so anything here that spends money re-enters this entry's own listener (Unlock relies
// on that order). In the normal economy UnlockedItems remembers which kinds were announced; in
// the alternative economy it remembers which kinds were bought.
#pragma once

#include <memory>
#include <string>

#include "core/Coord.h"
#include "core/Usable.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace gf {

class GameController;
class GameData;
class ItemController;
class TimeController;

class Item : public Usable {
  public:
    static constexpr const char* kTypeName = "Item";
    static constexpr const char* kFreeKindName = "Patty";

    // Authored.
    Ref<ItemController> _itemController;
    TemplateRef ItemObjectTemplate;
    Ref<Text> _sizeText;
    Ref<Text> _growingTimeText;
    Ref<Text> _priceText;
    std::string _unlockedBackground;
    std::string _lockedBackground;
    Ref<GameObject> _newItemTextObject;
    Coord _size{1, 1};
    int _growingTime = 0;
    int _price = 0;
    int _earning = 0;
    float _scaleAnimationAmount = 1;
    float _scaleAnimationDuration = 0;

    Coord Size() const { return _size; }
    int Price() const { return _price; }
    int Earning() const { return _earning; }
    bool IsSelected() const { return _isSelected; }
    // Raised whenever IsSelected() flips: chosen, put down, or dropped for want of money.
    Event onSelectedChanged;
    // Whether the entry shows its kind as one to be had: bought (the alternative economy) or
    // within the money (the normal one), as of the last money change it heard.
    bool IsUsable() const override { return _usable; }

    // The growing-time label's text, in the game's one time format: "6s", "1:30", "20:00".
    static std::string GrowingTimeText(float seconds);

    // A new crop of this kind starting at startCell, paid for in the normal economy; null when
    // the money does not reach the price. The caller places, parents and drops it.
    GameObject* InstantiateItemObject(Coord startCell);
    void Deselect();
    // Chooses this entry again when it may be chosen now (the money reaches it, or it was
    // bought in the other economy); true when it is chosen.
    bool SelectAgain();

    void Start() override;
    void OnDestroy() override;

  private:
    void OnButtonClick();
    void RefuseIfOutOfReach();
    void OnMoneyChanged();
    void Select();
    void SetSelected(bool selected);
    void Animate();
    void SetBackground();
    void CheckForDeselection();
    void CheckAndShowPopUp();
    bool IsItemUnlocked() const;
    void Unlock();
    void DecreaseMoney();
    void UpdatePriceText();
    void UpdateGrowingTimeText();
    void UpdateSizeText();
    bool AlternativeEconomy() const;
    int Money() const;
    const std::string& KindName() const;
    void ShowMarker(bool shown);

    Ref<Button> _button;
    Vector3 _initialScale{1, 1, 1};
    Tween _animation;
    bool _isSelected = false;
    bool _usable = false;
    Ref<GameController> _gameController;
    std::shared_ptr<GameData> _gameData;
    Ref<Image> _image;
    Ref<TimeController> _timeController;
    std::uint64_t _moneyToken = 0;
};

}  // namespace gf
