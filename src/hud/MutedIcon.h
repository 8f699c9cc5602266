// A switch's icon shows a slash while the switch is off, not only the grey tint the screens
// give it: each frame it picks the icon's off or on sprite by the colour it was given.
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

class Image;

class MutedIcon : public Component {
  public:
    static constexpr const char* kTypeName = "MutedIcon";

    Ref<Image> icon;
    std::string on;
    std::string off;

    void LateUpdate() override;
};

}  // namespace gf
