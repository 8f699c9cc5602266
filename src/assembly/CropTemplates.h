// The templates of the eight crop kinds: a root carrying the kind's component, a mesh holder
// with the soft body and the four materials the growth and the outline drive, the outline and
// the earning label. The template's name is the kind's name ("Patty").
#pragma once

#include <vector>

#include "content/ComponentSettings.h"
#include "content/GameContent.h"
#include "platform/engine.h"

namespace gf {

// The cut's body in metres on a grid of that cell size: it covers its footprint less a margin,
// and is as thick as its mesh's row in the table of cuts says.
Vector3 CropBodySize(const CropContent& crop, const GridContent& grid);

TemplateRef MakeCropTemplate(const CropContent& crop, const GridContent& grid,
                             const ComponentSettings& settings);
std::vector<TemplateRef> MakeCropTemplates(const GameContent& content);

}  // namespace gf
