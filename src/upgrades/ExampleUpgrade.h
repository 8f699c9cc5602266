// ExampleUpgrade: the game's one concrete upgrade, with float tier values.
#pragma once

#include "upgrades/Upgrade.h"

namespace gf {

class ExampleUpgrade : public Upgrade<float> {
  public:
    static constexpr const char* kTypeName = "ExampleUpgrade";

    ExampleUpgrade();
};

}  // namespace gf
