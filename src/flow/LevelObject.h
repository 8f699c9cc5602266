// LevelObject: marks the root of a level's template, so the level list can name the template
// that carries it. It does nothing by itself.
#pragma once

#include "platform/engine.h"

namespace gf {

class LevelObject : public Component {
  public:
    static constexpr const char* kTypeName = "LevelObject";
};

}  // namespace gf
