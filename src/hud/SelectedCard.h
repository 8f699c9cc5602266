// Marks the catalogue card in hand: an outline round it and a small lift out of the row, so a
// player sees at a glance which cut a drag plants. It looks at its card as it starts and then
// only when the card says its choice flipped (the card's own scale tween runs beside it).
#pragma once

#include "platform/engine.h"

namespace gf {

class Item;
class RectTransform;

class SelectedCard : public Component {
  public:
    static constexpr const char* kTypeName = "SelectedCard";

    Ref<Item> item;          // the card whose choice it shows
    Ref<GameObject> marker;  // the outline, shown while the card is chosen
    float lift = 8;          // pixels the chosen card stands above the row

    void Start() override;

  private:
    void Show();

    Ref<RectTransform> rect_;
    int shown_ = -1;  // 0 resting, 1 lifted
};

}  // namespace gf
