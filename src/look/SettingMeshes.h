// The meshes of the place round the grill: the coals under the grates, the soft shadow under a
// cut, and the props of the yard (table with plates and sauce, fence, grass, barrel, logs).
// Every prop sits on y = 0 and is sized in cells of the first farm: the builder scales it with
// the farm. Submesh i is drawn with material i, as SettingProps lists for each prop.
#pragma once

#include <vector>

#include "platform/looks.h"

namespace gf {

std::vector<MeshData> SettingMeshes();

}  // namespace gf
