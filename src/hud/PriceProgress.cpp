/*
 * Sets the bar's fill once at the start and again on each money change, both through Show, which
 * leaves the bar as it is while an input is missing.
 */
#include "hud/PriceProgress.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/GameData.h"
#include "platform/ui.h"

namespace gf {

float PriceProgress::Share(std::int64_t money, std::int64_t price) {
    if (price <= 0) return 1;
    // Divides as doubles, since a float holds whole numbers exactly only up to 2^24; 50 of 200
    // gives 0.25.
    return std::clamp(static_cast<float>(static_cast<double>(money) / static_cast<double>(price)),
                      0.0f, 1.0f);
}

void PriceProgress::Start() {
    game_ = GameController::Instance();
    if (GameController* gc = game_.get())
        gc->onMoneyChanged.AddListener(life(), [this] { Show(); });
    Show();
}

void PriceProgress::Show() {
    Image* bar = fill.get();
    GameController* gc = game_.get();
    if (!bar || !gc || !gc->GetGameData() || !price) return;
    bar->fillAmount = Share(gc->GetGameData()->money, price());
}

}  // namespace gf
