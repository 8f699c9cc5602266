#include "hud/SelectedCard.h"

#include "crops/Item.h"
#include "platform/ui.h"

namespace gf {

void SelectedCard::Start() {
    rect_ = GetComponent<RectTransform>();
    if (Item* card = item.get()) card->onSelectedChanged.AddListener(life(), [this] { Show(); });
    Show();
}

void SelectedCard::Show() {
    const int now = item && item->IsSelected() ? 1 : 0;
    if (now == shown_) return;
    if (!rect_) return;
    // The row owns the card's x (it lays the shown cards out); the lift is only ever y.
    const Vector2 at = rect_->anchoredPosition();
    const float rest = shown_ == 1 ? at.y - lift : at.y;
    rect_->SetAnchoredPosition({at.x, now ? rest + lift : rest});
    if (marker && marker->activeSelf() != (now == 1)) marker->SetActive(now == 1);
    shown_ = now;
}

}  // namespace gf
