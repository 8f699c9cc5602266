// A small helper kept for the authors' tools: the transform nearest to a point.
//
// Nothing in the game calls it; it is a component type so it can sit on an object in the
// editor, but it has no state of its own.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace gf {

class TarvoCheater : public Component {
  public:
    static constexpr const char* kTypeName = "TarvoCheater";

    // The element whose world position is nearest to origin's (straight-line, in 3D). On a tie
    // the earliest element wins; an empty list (or one of nothing but empty slots) gives none.
    static Transform* GetClosestTransform(const std::vector<Transform*>& transforms,
                                          const Transform& origin);
};

}  // namespace gf
