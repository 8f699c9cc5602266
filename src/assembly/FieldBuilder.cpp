#include "assembly/FieldBuilder.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "assembly/SettingBuilder.h"
#include "assembly/Widgets.h"
#include "assembly/YardBuilder.h"
#include "content/ComponentSettings.h"
#include "core/GameController.h"
#include "core/GameData.h"
#include "core/PriceText.h"
#include "crops/GrillSounds.h"
#include "crops/Harvester.h"
#include "crops/ItemController.h"
#include "feedback/RefusalFeedback.h"
#include "flow/Farm.h"
#include "flow/LevelObject.h"
#include "grid/ItemHolder.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "grid/UnlockButton.h"
#include "hud/DimmedLook.h"
#include "hud/FarmBanner.h"
#include "hud/FieldLens.h"
#include "hud/PriceProgress.h"
#include "hud/TimedHint.h"
#include "hud/WorldAnchor.h"
#include "look/Surfaces.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/softbody.h"

namespace gf {

namespace {

Vector3 PlotCentre(const GridContent& grid, const PlotContent& plot) {
    Vector3 sum{};
    for (Coord c : plot.cells) sum = sum + CellPosition(grid, c);
    return sum * (1.0f / static_cast<float>(plot.cells.size()));
}

// The glow and the smoke play for as long as a bonus holds or a crop cooks: left alone, the
// field shows them ten times a second rather than sixty, which still reads as a slow drift.
constexpr float kAmbientEffectFrame = 0.1f;

// The effects every cell carries: the bonus glow with its sparkles, and the smoke of a
// growing crop.
void AddCellEffects(GameObject& cell, MapCell& mapCell) {
    GameObject* glow = CreateGameObject("BonusGlow", &cell.transform());
    auto* parent = glow->AddComponent<ParticleSystem>();
    parent->effect = "BonusGlow";
    parent->loop = true;
    parent->ambientFrame = kAmbientEffectFrame;
    parent->startColor = Color{1, 0.85f, 0.2f, 0.6f};  // a halo, not paint
    GameObject* sparkle = CreateGameObject("BonusSparkle", &glow->transform());
    auto* child = sparkle->AddComponent<ParticleSystem>();
    child->effect = "BonusSparkle";
    child->loop = true;
    child->ambientFrame = kAmbientEffectFrame;
    child->startColor = Color{1, 0.95f, 0.6f, 1};
    GameObject* smoke = CreateGameObject("Smoke", &cell.transform());
    auto* smokeEffect = smoke->AddComponent<ParticleSystem>();
    smokeEffect->effect = "Smoke";
    smokeEffect->loop = true;
    smokeEffect->ambientFrame = kAmbientEffectFrame;
    smokeEffect->startColor = Color{0.8f, 0.8f, 0.8f, 0.5f};
    mapCell._bonusParticleParent = parent;
    mapCell._bonusParticleChild = child;
    mapCell._smokeParticle = smokeEffect;
}

}  // namespace

Vector3 CellPosition(const GridContent& grid, Coord coord) {
    float s = grid.cellSize;
    return {(static_cast<float>(coord.Column) - static_cast<float>(grid.columns - 1) * 0.5f) * s, 0,
            (static_cast<float>(coord.Row) - static_cast<float>(grid.rows - 1) * 0.5f) * s};
}

FieldFraming FrameField(const GridContent& grid) {
    float depth = static_cast<float>(grid.rows) * grid.cellSize,
          width = static_cast<float>(grid.columns) * grid.cellSize;
    float span = std::max(width * 1.9f, depth * 1.1f);
    FieldFraming frame;
    // Both look at the field's centre: back by the height over the tangent of the pitch.
    frame.overview = {0, span * 3, -span * 3 * 0.325f};
    frame.close = {0, span * 0.75f, -span * 0.75f * 0.364f};
    return frame;
}

void FieldBox(const GridContent& grid, Vector3& min, Vector3& max) {
    // A thin rim around the cells, so the board and not its border fills the frame.
    const float halfWidth = static_cast<float>(grid.columns) * grid.cellSize * 0.5f + 0.1f;
    const float halfDepth = static_cast<float>(grid.rows) * grid.cellSize * 0.5f + 0.1f;
    min = {-halfWidth, 0, -halfDepth};
    max = {halfWidth, 0.5f, halfDepth};
}

namespace {

// The views are the scene's, made once; a farm of another size moves them over itself, and
// the main camera's lens frames the new field.
void FrameViews(const GameScene& game, const GridContent& grid) {
    const FieldFraming frame = FrameField(grid);
    if (GameObject* view = game.fieldView.get()) {
        view->transform().SetPosition(frame.overview);
        view->transform().SetEulerAngles(frame.overviewAngles);
    }
    if (GameObject* view = game.closeView.get()) {
        view->transform().SetPosition(frame.close);
        view->transform().SetEulerAngles(frame.closeAngles);
    }
    // Last: the lens may tilt the overview to the screen's shape.
    if (FieldLens* lens = game.lens.get()) {
        Vector3 min, max;
        FieldBox(grid, min, max);
        lens->map = game.map;
        lens->cellSize = grid.cellSize;
        lens->SetField(min, max, frame.overview, frame.overviewAngles);
    }
}

// What the field sounds like: its sizzle and the yard, on two looping sources of their own.
void AddGrillSounds(GameObject& root, Map& map, const GameContent& content) {
    GameObject* sounds = CreateGameObject("Grill Sounds", &root.transform());
    auto loop = [&](const std::string& name, AudioClip clip) {
        auto* source = CreateGameObject(name, &sounds->transform())->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->loop = true;
        return source;
    };
    auto* grill = sounds->AddComponent<GrillSounds>();
    grill->map = &map;
    grill->sizzle = loop("Grill Sizzle", AudioClip("sizzle", 2.0f));
    grill->ambience = loop("Yard Sounds", AudioClip("yard", 6.0f));
    ComponentSettings settings(content, "GrillSounds");
    grill->sizzleVolume = settings.Float("sizzleVolume");
    grill->ambienceVolume = settings.Float("ambienceVolume");
    grill->fullSizzleCells = settings.Int("fullSizzleCells");
}

// The farm's rules: when it is finished, how fast earns how many stars, which cuts it sells.
// "MeatSquare" as a player reads it: "Meat Square".
std::string Spaced(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) out += ' ';
        out += name[i];
    }
    return out;
}

// The farm that comes after this one in the game's order, and the cuts it adds.
void TellNextFarm(Farm& farm, const LevelContent& level, const GameContent& content) {
    std::vector<std::string> order = content.levelOrder;
    if (order.empty())
        for (const LevelContent& l : content.levels) order.push_back(l.levelName);
    auto at = std::find(order.begin(), order.end(), level.levelName);
    if (at == order.end() || order.size() < 2) return;
    const std::string next = (at + 1 == order.end()) ? order.front() : *(at + 1);
    farm.nextFarmName = next;
    for (const LevelContent& l : content.levels) {
        if (l.levelName != next) continue;
        for (const std::string& cut : l.crops)
            if (std::find(level.crops.begin(), level.crops.end(), cut) == level.crops.end())
                farm.nextNewCuts.push_back(Spaced(cut));
    }
}

void AddFarm(GameObject& root, const LevelContent& level, const GameContent& content, Map& map,
             const GameScene& game) {
    auto* farm = root.AddComponent<Farm>();
    farm->_map = &map;
    farm->_itemController = game.catalogue;
    farm->_finishTimeText = game.finishTime;
    farm->_farmNameText = game.finishedFarm;
    farm->_earnedText = game.earnedHere;
    farm->_nextFarmText = game.nextFarm;
    farm->farmName = level.levelName;
    TellNextFarm(*farm, level, content);
    farm->cropNames = level.crops;
    farm->starSeconds = level.starSeconds;
    farm->endless = level.endless;
}

}  // namespace

TemplateRef MakeLevelTemplate(const LevelContent& level, const GameContent& content,
                              const std::vector<TemplateRef>& cropTemplates,
                              std::shared_ptr<GameScene> game) {
    auto shared = std::make_shared<const GameContent>(content);
    return MakeTemplate(level.levelName, [shared, level, cropTemplates, game](GameObject& root) {
        const GameContent& c = *shared;
        const GridContent& grid = level.grid;
        ComponentSettings cellSettings(c, "MapCell");
        root.AddComponent<LevelObject>();
        // The farm says where the player is as it arrives.
        auto* arrival = root.AddComponent<FarmBanner>();
        arrival->farmName = level.levelName;
        if (game) arrival->banner = game->farmBanner;
        if (game) arrival->label = game->farmName;

        GameObject* field = CreateGameObject("Field", &root.transform());
        auto* map = field->AddComponent<Map>();
        // The top-up speaks: "a little help: +$5" under the counter for a moment.
        map->onTopUp.AddListener([game](std::int32_t amount) {
            if (!game || !game->topUpHint) return;
            if (auto* hint = game->topUpHint->GetComponent<TimedHint>())
                hint->Show("a little help: +" + PriceText::GetText(amount));
        });
        map->prices = grid.prices;
        map->_itemController = game->catalogue;
        map->_harvester = game->harvester;
        game->map = map;
        // A plot bought is a moment: its confetti and sound, and a word over the field.
        map->onPlotBought.AddListener([game] {
            if (game && game->farmBanner) game->farmBanner->Show("New plot open!");
        });
        FrameViews(*game, grid);
        AddFarm(root, level, c, *map, *game);

        // The crops drop onto this: the soft bodies know the field by its layer.
        float width = static_cast<float>(grid.columns) * grid.cellSize,
              depth = static_cast<float>(grid.rows) * grid.cellSize;
        GameObject* ground = CreateGameObject("Ground", &field->transform());
        ground->layer = LayerMask::NameToLayer("Ground");
        auto* groundBox = ground->AddComponent<SoftbodyCollider>();
        groundBox->center = {0, -0.25f, 0};
        groundBox->size = {width + 2 * kFieldRim, 0.5f, depth + 2 * kFieldRim};
        ground->transform().SetLocalScale({width + 2 * kFieldRim, 1, depth + 2 * kFieldRim});
        // What is seen of it is the grill: its coals, its rim and the yard round it.
        const float yardHeight = BuildSetting(root.transform(), level, *game);
        BuildYardDecorations(root.transform(), level, c, *game, yardHeight);
        AddGrillSounds(root, *map, c);

        GameObject* holder = CreateGameObject("ItemHolder", &field->transform());
        auto* itemHolder = holder->AddComponent<ItemHolder>();
        itemHolder->_map = map;
        itemHolder->_itemObjectTemplates = cropTemplates;
        map->_itemHolder = &holder->transform();

        // Shared surfaces: each cell asks for its own copies when it first changes one.
        auto frame = MakeMaterial("CellFrame", Color{0.45f, 0.3f, 0.2f, 1});
        auto side = MakeMaterial("CellSide", Color{0.4f, 0.27f, 0.17f, 1});
        auto grill = Surfaces::Grill(cellSettings.ColorValue("unlockedColor"));
        auto locked = MakeMaterial("Locked", cellSettings.ColorValue("lockedColor"));
        TemplateRef bonusBurst = MakeParticleTemplate("BonusBurst", 1.2f, "BonusBurst");

        GameObject* tags = CreateGameObject("PlotTags", &root.transform());
        tags->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
        tags->AddComponent<Canvas>()->sortingOrder = -1;

        for (std::size_t p = 0; p < grid.plots.size(); ++p) {
            const PlotContent& plotContent = grid.plots[p];
            GameObject* plot = CreateGameObject(plotContent.name, &field->transform());
            // The plot stands at its cells' centre, so its purchase confetti bursts over it.
            plot->transform().SetPosition(PlotCentre(grid, plotContent));
            auto* group = plot->AddComponent<MapCellGroup>();
            group->_isInitiallyLocked = plotContent.initiallyLocked;
            map->_cellGroups.emplace_back(group);

            // The price tag: a buy button that rides on the plot's centre. The point it rides on
            // stays active while the button is hidden, so a button shown mid-frame is already
            // over its plot.
            GameObject* tag = MakeRect("Tag " + plotContent.name, tags->transform(),
                                       RectLayout{{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
            auto* anchor = tag->AddComponent<WorldAnchor>();
            anchor->worldPoint = PlotCentre(grid, plotContent);
            anchor->worldWidth = 2.6f * grid.cellSize;
            // It shrinks no further than a finger can still press (44 CSS pixels high on the
            // smallest phone).
            anchor->minScale = 0.95f;
            // A button with a lock and the price, and under them a bar that fills as the money
            // comes towards the price.
            Button* buy = MakeButton("Unlock " + plotContent.name, tag->transform(),
                                     RectLayout::At({0.5f, 0.5f}, kPriceTagSize), "ButtonGreen",
                                     Color{0.3f, 0.75f, 0.3f, 1});
            Image* lock =
                MakeImage("Lock", buy->transform(), RectLayout::At({0, 0.5f}, {30, 34}, {12, 4}),
                          "Lock", Color{1, 0.95f, 0.85f, 1});
            lock->raycastTarget = false;
            Text* price =
                MakeText("Price", buy->transform(),
                         RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-58, -16}, {20, 6}}, "", 30);
            Image* track = MakeImage("TagTrack", buy->transform(),
                                     RectLayout{{0, 0}, {1, 0}, {0.5f, 0}, {-24, 8}, {0, 8}},
                                     "BarTrack", Color{0.12f, 0.1f, 0.08f, 0.6f});
            track->raycastTarget = false;
            Image* filled = MakeImage("TagFill", track->transform(), RectLayout::Fill(), "BarFill",
                                      Color{1.0f, 0.82f, 0.25f, 1});
            filled->type = ImageType::Filled;
            filled->raycastTarget = false;
            auto* unlock = buy->gameObject().AddComponent<UnlockButton>();
            unlock->button = buy;
            unlock->buttonImage = buy->GetComponent<Image>();
            unlock->enabled = "ButtonGreen";
            unlock->disabled = "ButtonGrey";
            unlock->disabledColor = Color{0.6f, 0.6f, 0.6f, 1};
            // Drawn out of use while the money does not reach the price; a tap then is
            // answered with a shake, a "no" and a light buzz.
            auto* affordable = buy->gameObject().AddComponent<UnlockWhenAffordable>();
            affordable->enabledColor = buy->GetComponent<Image>()->color;
            affordable->usable = group;
            buy->gameObject().AddComponent<RefusalFeedback>()->usable = group;
            Ref<MapCellGroup> plotRef = group;
            auto* progress = buy->gameObject().AddComponent<PriceProgress>();
            progress->fill = filled;
            progress->price = [plotRef]() -> std::int64_t {
                return plotRef ? plotRef->_unlockPrice : 0;
            };
            group->_unlockButton = buy;
            group->_priceText = price;
            buy->gameObject().SetActive(false);

            for (Coord coord : plotContent.cells) {
                GameObject* cell = CreateGameObject(
                    "Cell " + std::to_string(coord.Row) + "," + std::to_string(coord.Column),
                    &plot->transform());
                cell->transform().SetPosition(CellPosition(grid, coord));
                auto* mapCell = cell->AddComponent<MapCell>();
                mapCell->_coord = coord;
                mapCell->_lockedMaterial = locked;
                mapCell->_bonusParticleObject = bonusBurst;
                mapCell->_errorAnimationDuration = cellSettings.Float("errorAnimationDuration");
                auto* mesh = cell->AddComponent<MeshRenderer>();
                mesh->mesh = "Cell";
                mesh->SetSharedMaterials({frame, side, grill});
                mapCell->_cellMesh = mesh;
                float inner = grid.cellSize - grid.cellGap;
                cell->transform().SetLocalScale({inner, 1, inner});
                auto* box = cell->AddComponent<BoxCollider>();
                box->center = {0, -0.05f, 0};
                box->size = {1, 0.1f, 1};
                AddCellEffects(*cell, *mapCell);
                if (coord == plotContent.cells.front())
                    AddPlotCoals(plot->transform(), grid, plotContent, *mapCell, level.setting);
            }
        }
    });
}

}  // namespace gf
