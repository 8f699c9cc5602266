// Says which farm the player is on as it arrives: the farm's name over the top of the field
// for a few seconds. It rides on the farm's own root, so every farm that comes shows its name.
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

class TimedHint;

class FarmBanner : public Component {
  public:
    static constexpr const char* kTypeName = "FarmBanner";

    Ref<TimedHint> banner;
    std::string farmName;

    void Start() override;
};

}  // namespace gf
