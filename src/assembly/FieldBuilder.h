// The level templates: each level holds the field — the ground, the plots with their cells,
// the crop restorer and the plots' price tags — laid out from the content's grid.
#pragma once

#include <memory>
#include <vector>

#include "assembly/GameScene.h"
#include "content/GameContent.h"
#include "platform/engine.h"

namespace gf {

// A plot's price tag (its buy button) on the screen.
inline constexpr Vector2 kPriceTagSize{170, 72};

// Where cell (row, column) sits in the world: row 0 nearest the camera, the field centred
// on the origin.
Vector3 CellPosition(const GridContent& grid, Coord coord);

// Where the two views of a field stand: the overview the game plays in and the closer one.
struct FieldFraming {
    Vector3 overview;
    // Steep enough that a cell is nearly as tall on the screen as it is wide.
    Vector3 overviewAngles{72, 0, 0};
    Vector3 close;
    Vector3 closeAngles{70, 0, 0};
};
FieldFraming FrameField(const GridContent& grid);
// The margin round the outer cells where the grill's rim stands (and the soft bodies' floor
// reaches); the camera frames the cells with a thinner one.
inline constexpr float kFieldRim = 0.3f;
// The box the field takes in the world, with its rim and a crop's height: what the main
// camera frames into the free part of the screen.
void FieldBox(const GridContent& grid, Vector3& min, Vector3& max);

// Builds the level's farm: its field, and the views moved to frame it.
// The field works with the game's catalogue and harvest tool, which `game` holds by the time
// a level is built; the field's map goes into `game` for whoever plays it.
TemplateRef MakeLevelTemplate(const LevelContent& level, const GameContent& content,
                              const std::vector<TemplateRef>& cropTemplates,
                              std::shared_ptr<GameScene> game);

}  // namespace gf
