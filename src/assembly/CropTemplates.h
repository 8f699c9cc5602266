// The templates of the eight crop kinds: a root carrying the kind's component, a mesh holder
// with the soft body and the four materials the growth and the outline drive, the outline and
// the earning label. The template's name is the kind's name ("Patty").
#pragma once

#include <vector>

#include "content/ComponentSettings.h"
#include "content/GameContent.h"
#include "platform/engine.h"

namespace gf {

TemplateRef MakeCropTemplate(const CropContent& crop, const GridContent& grid,
                             const ComponentSettings& settings);
std::vector<TemplateRef> MakeCropTemplates(const GameContent& content);

}  // namespace gf
