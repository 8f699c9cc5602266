// LevelOrder: an authored running order of levels, copied into the level controller's list
// when it is told to use one.
#pragma once

#include <memory>
#include <vector>

#include "flow/LevelData.h"

namespace gf {

struct LevelOrder {
    static constexpr const char* kTypeName = "LevelOrder";

    std::vector<std::shared_ptr<const LevelData>> levelOrder;
};

}  // namespace gf
