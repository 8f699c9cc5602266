// The cuts a crop's look may name ("mesh" in content/game.json), with how tall the cut's body
// stands in cells: the reader refuses any other name, the crop templates size the body from the
// row, and the mesh library builds a mesh for every row (it refuses to start otherwise).
#pragma once

#include <array>
#include <string_view>

namespace gf {

struct CutMesh {
    const char* name;
    float bodyHeight;  // of the soft body, in cells: thin like meat, the cube thick
};

inline constexpr std::array<CutMesh, 8> kCutMeshes = {{{"steak", 0.22f},
                                                       {"tbone", 0.22f},
                                                       {"ribs", 0.22f},
                                                       {"sausage", 0.22f},
                                                       {"patty", 0.22f},
                                                       {"skewer", 0.22f},
                                                       {"chunk", 0.22f},
                                                       {"cube", 0.45f}}};

inline const CutMesh* FindCutMesh(std::string_view name) {
    for (const CutMesh& cut : kCutMeshes)
        if (name == cut.name) return &cut;
    return nullptr;
}

}  // namespace gf
