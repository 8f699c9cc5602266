/*
 * Redraw derives the button, the note and the texts from the franchise's state, at start and again
 * on its change event. Open and Close flip the card and `open_`, and Confirm hands the player's
 * choice back to the franchise.
 */
#include "hud/FranchisePanel.h"

#include <cmath>

#include "flow/Franchise.h"

namespace gf {

namespace {
// A multiplier of 1.65 reads "+65%"; rounding instead of truncating keeps a product a hair under
// 65 from showing as 64.
std::string Percent(double multiplier) {
    return "+" + std::to_string(std::lround((multiplier - 1) * 100)) + "%";
}
}  // namespace

void FranchisePanel::Start() {
    if (Franchise* f = franchise.get()) f->onChanged.AddListener(life(), [this] { Redraw(); });
    if (card) card->SetActive(false);
    Redraw();
}

void FranchisePanel::OnDestroy() {
    Close();
}

void FranchisePanel::Open() {
    open_ = true;
    Redraw();
    if (card) card->SetActive(true);
}

void FranchisePanel::Close() {
    open_ = false;
    if (card) card->SetActive(false);
}

void FranchisePanel::Confirm() {
    // Closed first, so a redraw during the franchise's own Open finds `open_` already false.
    Close();
    if (Franchise* f = franchise.get()) f->Open();
}

void FranchisePanel::Redraw() {
    const Franchise* f = franchise.get();
    const bool available = f && f->Available();
    if (button && button->activeSelf() != available) button->SetActive(available);
    const int tiersLeft = f ? f->TiersStillToBuy() : 0;
    if (waitNote && waitNote->activeSelf() != (tiersLeft > 0)) waitNote->SetActive(tiersLeft > 0);
    if (Text* text = waitText.get(); text && tiersLeft > 0) text->text = WaitLine(tiersLeft);
    // An offer that lapses while its card is up takes the card down with it.
    if (!available && open_) Close();
    if (Text* text = offerText.get(); text && f)
        text->text = OfferLine(f->NextBonus(), f->Bonus()) +
                     "\nYou start again at the first farm:\nmoney and plots afresh, upgrades kept.";
}

std::string FranchisePanel::OfferLine(double nextBonus, double bonus) {
    return "Every harvest pays " + Percent(nextBonus) + "\nfor good (now " + Percent(bonus) + ").";
}

std::string FranchisePanel::WaitLine(int tiersLeft) {
    return "Franchise: " + std::to_string(tiersLeft) + (tiersLeft == 1 ? " tier" : " tiers") +
           " left";
}

}  // namespace gf
