// LevelData: one authored level, the name its root object gets and the template that is copied
// under that root. Tutorial levels drop out of the list once the player has gone past its end.
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

struct LevelData {
    static constexpr const char* kTypeName = "LevelData";

    std::string levelName;
    // The level's template; its root carries a LevelObject.
    TemplateRef levelObject;
    bool isTutorialLevel = false;
};

}  // namespace gf
