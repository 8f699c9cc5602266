// A badge on a button that says something behind it can be bought now (the upgrades button's
// dot when a tier is within reach). Shown and hidden when the money changes.
#pragma once

#include <functional>

#include "platform/engine.h"

namespace gf {

class GameController;

class AffordableBadge : public Component {
  public:
    static constexpr const char* kTypeName = "AffordableBadge";

    Ref<GameObject> badge;
    std::function<bool()> affordable;

    void Start() override;
    // Shows the badge or hides it by what can be bought now.
    void Refresh();

  private:
    Ref<GameController> game_;
};

}  // namespace gf
