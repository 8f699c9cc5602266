// A cut's picture for the catalogue, drawn by the renderer from the cut's own mesh and surfaces
// (an icon, platform/render.h), so the bar and the grill show one cut in one style. The renderer
// shows the cut's sprite where it keeps no icon atlas.
#pragma once

#include <memory>
#include <string>

#include "platform/render.h"

namespace gf {

class CutIcon {
  public:
    // How far along its cooking the pictured cut is: browned, with its grill marks showing,
    // while the meat's own colour still reads.
    static constexpr float kCooked = 0.55f;
    // The angle it is seen from: the grill's near side, turned a little and from higher up
    // than the field's camera, so a thin cut shows its top and its edge.
    static constexpr float kYaw = 28, kPitch = 42;

    // `mesh` with the cut surfaces of `raw` and `cooked` (Surfaces::Cut), on a body of `body`
    // turned to lie with its long side across the picture.
    static std::shared_ptr<const MeshIcon> Make(const std::string& mesh, Color raw, Color cooked,
                                                Vector3 body);
};

}  // namespace gf
