// Finds where the script's targets are on the screen in the assembled game scene.
#pragma once

#include <memory>

#include "assembly/GameScene.h"
#include "platform/engine.h"
#include "script/ScriptPlayer.h"

namespace gf {

// The field, the catalogue and the tools come from `game`; a button is looked up by the name
// the script gives it.
ScriptTargets MakeSceneTargets(Scene& scene, std::shared_ptr<const GameScene> game);

}  // namespace gf
