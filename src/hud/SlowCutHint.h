// The first session's parting tip: a few minutes into a player's first session, a banner
// suggests planting the farm's slow cut before leaving ("Off soon? Plant a Brisket: it cooks
// for 20 min while you are away"). Given once per game (the extras remember it); a tap on its
// button or a few seconds take it away.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class SlowCutHint : public Component {
  public:
    static constexpr const char* kTypeName = "SlowCutHint";

    // Into the session, the tip comes; it stays this long unless closed.
    static constexpr float kAfterSeconds = 4 * 60;
    static constexpr float kShownSeconds = 12;

    struct Cut {
        std::string name;       // "" on a farm without a slow cut
        float growingTime = 0;  // seconds
    };
    std::vector<Cut> cuts;  // a level index's slow cut

    Ref<GameObject> banner;
    Ref<Text> text;

    void Update() override;
    void Close();
    bool Showing() const { return shownFor_ >= 0; }

    static std::string TipText(const Cut& cut);

  private:
    float played_ = 0;
    float shownFor_ = -1;  // -1: not showing
};

}  // namespace gf
