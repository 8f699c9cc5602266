// The franchise on the screen: once the endless farm is bought up, a button offers a new
// franchise, and its card says what one gives (the bonus on every harvest, now and after)
// and what starts afresh before the player confirms. Bought up with tiers still to buy, a note
// in the button's place says how many stand between the player and the offer.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class Franchise;

class FranchisePanel : public Component {
  public:
    static constexpr const char* kTypeName = "FranchisePanel";

    Ref<Franchise> franchise;
    Ref<GameObject> button;  // shown while a new franchise can be opened
    Ref<GameObject> card;    // the offer, over a dimmed screen
    Ref<Text> offerText;
    Ref<GameObject> waitNote;  // shown while only tiers stand before the offer
    Ref<Text> waitText;

    void Start() override;
    void OnDestroy() override;
    void Open();
    void Close();
    void Confirm();
    bool IsOpen() const { return open_; }

    // "Every harvest pays +65% for good (now +0%)."
    static std::string OfferLine(double nextBonus, double bonus);
    // "Franchise: 7 tiers left", "Franchise: 1 tier left".
    static std::string WaitLine(int tiersLeft);

  private:
    void Redraw();
    bool open_ = false;
};

}  // namespace gf
