// The game's procedural meshes, known by the names content gives renderers ("Cell", "Ground",
// "steak", "tbone", ...): a mesh per cut, the cell and the ground. Pure geometry, no GL, so it
// builds anywhere.
//
// Every mesh sits on y = 0 with a footprint of about one unit centred on the origin; the
// object's scale sizes it. A mesh's submesh i is drawn with its renderer's material i (a crop:
// 0 top, 1 side, 2 fat or bone; a cell: 0 frame, 1 side, 2 surface).
#pragma once

#include <string>
#include <vector>

#include "platform/looks.h"

namespace gf {

class MeshLibrary {
  public:
    // The mesh of that name (exact, crop cuts are lower case). A cut's name comes from the table
    // of cut meshes, which the reader holds the content to; any other unknown name gets a plain
    // box, so a slip shows as a box rather than as nothing.
    static const MeshData& Get(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace gf
