// The "welcome back" card: after time away it says how long the player was gone, what cooked
// on the grill meanwhile and what is ready to harvest, and goes with a tap. A short absence
// (the app switched away and back) shows nothing.
#pragma once

#include <string>

#include "core/TimeAway.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class WelcomeBackCard : public Component {
  public:
    static constexpr const char* kTypeName = "WelcomeBackCard";

    // Less time away than this is no absence worth a card.
    static constexpr double kShortestAbsence = 60;

    Ref<GameObject> card;  // shown while it stands
    Ref<Text> awayText;    // "You were away 8 h"
    Ref<Text> cookedText;  // one line a kind

    bool Showing() const { return showing_; }

    void Start() override;
    void OnDestroy() override;
    void Close();

    // "You were away 2 h 5 min"
    static std::string AwayLine(double seconds);
    // "3 Patty ready", "1 Brisket still cooking", one line a kind, ready first.
    static std::string CookedLines(const AwayReport& report);

  private:
    void Show(bool show);
    bool showing_ = false;
};

}  // namespace gf
