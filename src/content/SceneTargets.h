// Finds where the script's targets are on the screen in the assembled game scene.
#pragma once

#include "content/ScriptPlayer.h"
#include "platform/engine.h"

namespace gf {

ScriptTargets MakeSceneTargets(Scene& scene);

}  // namespace gf
