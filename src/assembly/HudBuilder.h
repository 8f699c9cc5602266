// The screen: money counter, sound and haptic toggles, the scrolling catalogue with the
// harvest tool, the upgrade menu, the hints and tutorials, the level-end screens with their
// stars and the fade — laid out for a portrait phone and wired to the controllers.
#pragma once

#include <vector>

#include "assembly/GameScene.h"
#include "content/GameContent.h"
#include "platform/engine.h"

namespace gf {

// Builds the canvas under `parent`; `cropTemplates` are in catalogue order. The controllers
// the screen's buttons work (input, haptics) come from `game`, and the screen's own parts
// (catalogue, harvest tool, upgrades, money counter and burst) go into it.
GameObject* BuildHud(Transform& parent, const GameContent& content,
                     const std::vector<TemplateRef>& cropTemplates, GameScene& game);

}  // namespace gf
