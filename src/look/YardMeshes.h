// The meshes of the decorations a player buys for the yard (YardDecorationLooks lists them):
// string lights on two poles, a parasol, a line of bunting, a smoker and a trophy. Each sits on
// y = 0 and is sized in cells of the first farm, like the setting's props; submesh i is painted
// with the look's colour i.
#pragma once

#include <vector>

#include "platform/looks.h"

namespace gf {

std::vector<MeshData> YardMeshes();

}  // namespace gf
