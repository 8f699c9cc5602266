/*
 * Asks the affordable callback at the start and on each money change, and switches the badge only
 * when the answer differs.
 */
#include "hud/AffordableBadge.h"

#include "core/GameController.h"

namespace gf {

void AffordableBadge::Start() {
    game_ = GameController::Instance();
    if (GameController* gc = game_.get())
        gc->onMoneyChanged.AddListener(life(), [this] { Refresh(); });
    Refresh();
}

void AffordableBadge::Refresh() {
    GameObject* dot = badge.get();
    if (!dot) return;
    // Without a callback the badge stays hidden.
    const bool show = affordable && affordable();
    if (dot->activeSelf() != show) dot->SetActive(show);
}

}  // namespace gf
