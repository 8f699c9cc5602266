// The game's surfaces as it hands them to the renderer: each material with its shading kind
// and the parameters that kind reads. The renderer draws by the kind alone.
#pragma once

#include <vector>

#include "platform/render.h"

namespace gf {

class Surfaces {
  public:
    // A cut's four materials: 0 the top, which cooks from `raw` to `cooked` as "_Blend" goes
    // from 0 to 1 and shows grill marks that darken with it; 1 the sides, a shade darker than
    // raw; 2 the fat and bone; 3 the outline of a ready cut, 0 wide until it pulses.
    static std::vector<MaterialRef> Cut(Color raw, Color cooked, Color outline);

    // The grill of an unlocked cell: its bars in `color`, which the cell's red flash turns.
    static MaterialRef Grill(Color color);
};

}  // namespace gf
