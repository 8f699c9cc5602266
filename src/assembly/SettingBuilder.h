// The place round a farm's field: the grill the cells are the grates of (a firebox on legs or a
// brick pit), the coals glowing under them, the yard it stands in and the props of the farm's
// setting. Scenery only: nothing here has a collider, so every touch still finds the cells.
#pragma once

#include "assembly/GameScene.h"
#include "content/GameContent.h"
#include "platform/engine.h"

namespace gf {

class MapCell;

// Builds the setting of `level` under `parent`, sized to the level's field, and gives the main
// camera the setting's sky. Returns the height of the yard's ground.
float BuildSetting(Transform& parent, const LevelContent& level, const GameScene& game);

// The coals under one plot's grates, lit while `cell` (one of the plot's) is open.
void AddPlotCoals(Transform& plot, const GridContent& grid, const PlotContent& content,
                  MapCell& cell, const SettingContent& setting);

// How much larger than the first farm's the props and the grill's parts are on this field.
float SettingScale(const GridContent& grid);

}  // namespace gf
