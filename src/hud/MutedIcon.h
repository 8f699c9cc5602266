// A switch's icon shows a slash while the switch is off, not only the grey tint the screens
// give it: the screens say when they paint the switch on or off, and the icon takes its on or
// off sprite then.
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

    void Show(bool switchedOn);
};

}  // namespace gf
