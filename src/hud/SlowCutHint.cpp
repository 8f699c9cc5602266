/*
 * Counts unscaled seconds until the tip is due, shows the banner, then counts again until Close
 * hides it and disables the component. The sign of shownFor_ picks the phase: below 0 it waits,
 * from 0 up it shows.
 */
#include "hud/SlowCutHint.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"

namespace gf {

void SlowCutHint::Update() {
    const float dt = scene().unscaledDeltaTime();
    if (shownFor_ >= 0) {
        shownFor_ += dt;
        if (shownFor_ >= kShownSeconds) Close();
        return;
    }
    GameController* game = GameController::Instance();
    if (!game) return;
    // Given once: from then on there is nothing to count.
    if (game->Extras().slowCutSuggested || cuts.empty()) {
        SetEnabled(false);
        return;
    }
    played_ += dt;
    if (played_ < kAfterSeconds) return;
    // A level past the list wraps round: level 5 with 3 cuts takes index 2. The empty check above
    // keeps the divisor from being 0.
    const Cut& cut = cuts[static_cast<size_t>(std::max(0, game->GetLevel())) % cuts.size()];
    if (cut.name.empty()) return;
    game->Extras().slowCutSuggested = true;
    if (Text* t = text.get()) t->text = TipText(cut);
    if (banner) banner->SetActive(true);
    shownFor_ = 0;
}

void SlowCutHint::Close() {
    shownFor_ = -1;
    if (banner) banner->SetActive(false);
    SetEnabled(false);
}

std::string SlowCutHint::TipText(const Cut& cut) {
    // Only whole hours are written as hours: 7200 s reads "2 h", 5400 s reads "90 min".
    const long minutes = std::lround(cut.growingTime / 60);
    const std::string time = minutes >= 60 && minutes % 60 == 0
                                 ? std::to_string(minutes / 60) + " h"
                                 : std::to_string(minutes) + " min";
    return "Off soon? Plant a " + cut.name + ":\nit cooks " + time + " while you are away.";
}

}  // namespace gf
