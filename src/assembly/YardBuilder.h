// The yard's decorations on a farm: every decoration the content sells gets its place round
// the grill, built hidden and shown by the yard once the player has bought it (each of one
// bought again and again has a place of its own). Scenery only: nothing here has a collider.
#pragma once

#include "assembly/GameScene.h"
#include "content/GameContent.h"
#include "platform/engine.h"

namespace gf {

// Builds the decorations' places under `parent`, round the field of `level` whose yard lies at
// the height `ground`.
void BuildYardDecorations(Transform& parent, const LevelContent& level, const GameContent& content,
                          const GameScene& game, float ground);

}  // namespace gf
