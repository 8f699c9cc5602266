#include "assembly/SettingBuilder.h"

#include <algorithm>
#include <string>

#include "assembly/FieldBuilder.h"
#include "grid/CoalGlow.h"
#include "grid/MapCell.h"
#include "look/SettingProps.h"
#include "platform/camera.h"
#include "platform/render.h"

namespace gf {

namespace {

// The first farm's field is six cells each way; the props and the grill's parts grow with the
// larger fields so that every farm is framed as one scene.
constexpr float kFirstFarmCells = 6.0f;

GameObject* Piece(const std::string& name, Transform& parent, const std::string& mesh,
                  std::vector<MaterialRef> materials, Vector3 position, Vector3 scale,
                  float yaw = 0) {
    GameObject* piece = CreateGameObject(name, &parent);
    piece->transform().SetPosition(position);
    piece->transform().SetEulerAngles({0, yaw, 0});
    piece->transform().SetLocalScale(scale);
    auto* renderer = piece->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->SetSharedMaterials(std::move(materials));
    return piece;
}

// The plain box of the looks, stretched from `min` to `max`.
GameObject* Block(const std::string& name, Transform& parent, const MaterialRef& material,
                  Vector3 min, Vector3 max) {
    return Piece(name, parent, "Cube", {material}, (min + max) * 0.5f, max - min);
}

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Color Paint(const SettingContent& s, SettingPaint paint) {
    switch (paint) {
        case SettingPaint::Wood:
            return s.wood;
        case SettingPaint::Fence:
            return s.fence;
        case SettingPaint::Grass:
            return s.grass;
        case SettingPaint::Flower:
            return s.flowers;
        case SettingPaint::Metal:
            return Shade(s.trim, 1.4f);
        case SettingPaint::White:
            return Color{0.96f, 0.96f, 0.94f, 1};
        case SettingPaint::Sauce:
            return Color{0.72f, 0.12f, 0.08f, 1};
        case SettingPaint::Mustard:
            return Color{0.95f, 0.75f, 0.15f, 1};
        case SettingPaint::Bark:
            return Shade(s.wood, 0.6f);
        case SettingPaint::Cut:
            return Color{0.88f, 0.74f, 0.52f, 1};
    }
    return s.wood;
}

// The grill round the grates, from y = 0 (the grates) down to the ground it returns.
float BuildGrill(Transform& parent, const SettingContent& s, Vector3 min, Vector3 max,
                 float scale) {
    auto body = MakeMaterial("GrillBody", s.body);
    auto trim = MakeMaterial("GrillTrim", s.trim);
    // The field's box leaves a margin round the cells: the rim stands in it.
    const float rim = kFieldRim;
    if (s.grill == GrillStyle::Pit) {
        // Brick walls from the ground to just above the grates, a stone coping on top.
        const float ground = -0.7f * scale, wall = 0.32f * scale, top = 0.12f;
        auto mortar = MakeMaterial("Mortar", Color{0.72f, 0.7f, 0.66f, 1});
        auto wallAt = [&](const std::string& name, Vector3 a, Vector3 b) {
            const Vector3 lo{a.x, ground, a.z}, hi{b.x, top, b.z};
            Piece(name, parent, "Bricks", {body, mortar}, (lo + hi) * 0.5f, hi - lo);
            // Flush with the wall on the inside: nothing overhangs the grates.
            Block(name + " Coping", parent, trim, {a.x, top, a.z}, {b.x, top + 0.08f, b.z});
        };
        const float in = rim;
        wallAt("Pit Front", {min.x - wall + in, 0, min.z - wall + in},
               {max.x + wall - in, 0, min.z + in});
        wallAt("Pit Back", {min.x - wall + in, 0, max.z - in},
               {max.x + wall - in, 0, max.z + wall - in});
        wallAt("Pit Left", {min.x - wall + in, 0, min.z + in}, {min.x + in, 0, max.z - in});
        wallAt("Pit Right", {max.x - in, 0, min.z + in}, {max.x + wall - in, 0, max.z - in});
        return ground;
    }
    // A firebox on four legs with a shelf between them, its rim round the grates.
    const float boxTop = -0.17f, boxBottom = boxTop - 0.8f * scale;
    const float ground = boxBottom - 1.1f * scale;
    Block("Firebox", parent, body, {min.x + 0.05f, boxBottom, min.z + 0.05f},
          {max.x - 0.05f, boxTop, max.z - 0.05f});
    Block("Rim Front", parent, trim, {min.x, boxTop, min.z}, {max.x, 0.08f, min.z + rim});
    Block("Rim Back", parent, trim, {min.x, boxTop, max.z - rim}, {max.x, 0.08f, max.z});
    Block("Rim Left", parent, trim, {min.x, boxTop, min.z + rim},
          {min.x + rim, 0.08f, max.z - rim});
    Block("Rim Right", parent, trim, {max.x - rim, boxTop, min.z + rim},
          {max.x, 0.08f, max.z - rim});
    const float leg = 0.22f * scale, inset = 0.35f * scale;
    for (float x : {min.x + inset, max.x - inset - leg})
        for (float z : {min.z + inset, max.z - inset - leg})
            Block("Leg", parent, trim, {x, ground, z}, {x + leg, boxBottom, z + leg});
    auto shelf = MakeMaterial("Shelf", s.wood);
    Block("Shelf", parent, shelf, {min.x + inset, ground + 0.4f * scale, min.z + inset},
          {max.x - inset, ground + 0.5f * scale, max.z - inset});
    return ground;
}

}  // namespace

void AddPlotCoals(Transform& plot, const GridContent& grid, const PlotContent& content,
                  MapCell& cell, const SettingContent& s) {
    Coord first = content.cells.front(), last = first;
    for (Coord c : content.cells) {
        first = Coord(std::min(first.Row, c.Row), std::min(first.Column, c.Column));
        last = Coord(std::max(last.Row, c.Row), std::max(last.Column, c.Column));
    }
    const Vector3 centre = (CellPosition(grid, first) + CellPosition(grid, last)) * 0.5f;
    const float width = static_cast<float>(last.Column - first.Column + 1) * grid.cellSize;
    const float depth = static_cast<float>(last.Row - first.Row + 1) * grid.cellSize;
    auto embersA = MakeMaterial("EmbersA", s.coals, Shading::Glow);
    auto embersB = MakeMaterial("EmbersB", Shade(s.coals, 0.85f), Shading::Glow);
    auto charcoal = MakeMaterial("Charcoal", Shade(s.coals, 0.28f), Shading::Glow);
    GameObject* coals = Piece("Coals", plot, "Coals", {embersA, embersB, charcoal},
                              {centre.x, -0.13f, centre.z}, {width, 1, depth});
    auto* glow = coals->AddComponent<CoalGlow>();
    glow->embersA = embersA;
    glow->embersB = embersB;
    glow->charcoal = charcoal;
    glow->hot = s.coals;
    glow->plotCell = &cell;
}

float SettingScale(const GridContent& grid) {
    return std::max(1.0f, static_cast<float>(std::max(grid.rows, grid.columns)) * grid.cellSize /
                              (kFirstFarmCells * grid.cellSize));
}

float BuildSetting(Transform& parent, const LevelContent& level, const GameScene& game) {
    const SettingContent& s = level.setting;
    const GridContent& grid = level.grid;
    const float scale = SettingScale(grid);
    // The grill's outline: the cells and the rim round them.
    const float halfWidth = static_cast<float>(grid.columns) * grid.cellSize * 0.5f + kFieldRim;
    const float halfDepth = static_cast<float>(grid.rows) * grid.cellSize * 0.5f + kFieldRim;
    const Vector3 min{-halfWidth, 0, -halfDepth}, max{halfWidth, 0.5f, halfDepth};

    GameObject* setting = CreateGameObject("Setting", &parent);
    Transform& at = setting->transform();

    const float ground = BuildGrill(at, s, min, max, scale);
    Piece("Yard", at, "Ground", {MakeMaterial("Yard", s.ground)}, {0, ground, 0},
          {80 * scale, 1, 80 * scale});

    // Each prop has its place round the grill: the table and the barrel behind it, the fence
    // further back, the firewood at its left (a turned phone shows it there, the catalogue
    // standing at the right), the grass all round. A farm bigger than the first
    // opens close on its first plots, at the front left, with a strip of yard before the grill:
    // there its props stand in front, life-size beside the plots in play, so the place is in the
    // picture from the start.
    const float hx = max.x, hz = max.z;
    const bool big = scale > 1;
    const bool wide = static_cast<float>(grid.columns) > kFirstFarmCells;
    const float near = min.z, left = min.x;
    for (const std::string& name : s.props) {
        const SettingProp* prop = FindSettingProp(name);
        if (!prop) continue;  // the reader lets only the table's names through
        std::vector<MaterialRef> paints;
        for (SettingPaint paint : prop->paints)
            paints.push_back(MakeMaterial(std::string(prop->name), Paint(s, paint)));
        Vector3 place{0, ground, 0};
        float yaw = 0;
        float size = scale;
        if (name == "table") place = {-hx * 0.5f, ground, hz + 2.3f * scale};
        if (name == "barrel") place = {hx * 0.65f, ground, hz + 1.9f * scale};
        if (name == "fence") place = {0, ground, hz + 4.0f * scale};
        if (name == "logs") {
            place = {-hx - 1.2f * scale, ground, -hz * 0.1f};
            yaw = 90;
        }
        if (big && name != "tufts") {
            // The table and the fence before the grill, the barrel and the firewood at its
            // sides by the first rows, where a screen wider than the field shows its yard. A
            // field no wider than the first farm's is seen whole across a phone, with no yard
            // before it: its table stands at the side too, by the barrel.
            size = 1.2f;
            if (name == "table")
                place = wide ? Vector3{left + 2.2f, ground, near - 0.9f}
                             : Vector3{left - 1.0f, ground, near + 3.4f};
            if (name == "table" && !wide) yaw = 90;
            if (name == "fence") place = {0, ground, near - 3.4f};
            if (name == "barrel") place = {left - 0.6f, ground, near + 1.5f};
            if (name == "logs") place = {hx + 0.7f, ground, near + 1.5f};
        }
        Piece(std::string("Prop ") + prop->name, at, prop->mesh, std::move(paints), place,
              {size, size, size}, yaw);
    }

    if (GameObject* main = game.mainCamera.get())
        if (auto* camera = main->GetComponent<Camera>()) camera->backgroundColor = s.sky;
    return ground;
}

}  // namespace gf
