// Says which farm the player is on as it arrives: the farm's name over the top of the field
// for a few seconds, and in a label of the HUD that keeps it while the farm is played. It
// rides on the farm's own root, so every farm that comes shows its name.
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

class Text;
class TimedHint;

class FarmBanner : public Component {
  public:
    static constexpr const char* kTypeName = "FarmBanner";

    Ref<TimedHint> banner;
    Ref<Text> label;  // the HUD's lasting name of the farm
    std::string farmName;

    void Start() override;
};

}  // namespace gf
