/*
 * Assembles the playable scene inside one template body and offers a few commands that act on it
 * from outside. Load makes an empty GameScene, instantiates the template and returns the GameScene
 * filled. In the body the crop templates come first, then the controllers on one shared object,
 * then sound, cameras, HUD and finally the lens, because later steps read what earlier ones left
 * in the GameScene. The developer commands and DiscardRun reach the game controller through that
 * same GameScene and do nothing once it is gone.
 */
#include "assembly/SceneBuilder.h"

#include <algorithm>
#include <memory>

#include "assembly/CropTemplates.h"
#include "assembly/FieldBuilder.h"
#include "assembly/HudBuilder.h"
#include "assembly/OrderFarms.h"
#include "content/ComponentSettings.h"
#include "core/FPSController.h"
#include "core/GameController.h"
#include "core/MoneyPerLevel.h"
#include "core/SaveLoadController.h"
#include "core/TimeController.h"
#include "crops/MoneyParticleController.h"
#include "crops/ObjectStorage.h"
#include "feedback/CameraController.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/InputController.h"
#include "feedback/SoundController.h"
#include "flow/DailyOrders.h"
#include "flow/Franchise.h"
#include "flow/LevelController.h"
#include "flow/LevelData.h"
#include "flow/LevelOrder.h"
#include "flow/ProgressionAnalytics.h"
#include "hud/FieldLens.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vcam.h"
#include "upgrades/Yard.h"

namespace gf {

namespace {

// The sound pool: a few sources the controller hands out, most recently idle first.
void BuildSound(GameObject& parent, const GameContent& content) {
    GameObject* sound = CreateGameObject("Sound", &parent.transform());
    for (int i = 0; i < 4; ++i)
        CreateGameObject("Source " + std::to_string(i + 1), &sound->transform())
            ->AddComponent<AudioSource>();
    // The controller is handed no sources here; what ties them to it is that they are its
    // children.
    auto* controller = sound->AddComponent<SoundController>();
    controller->muteInDebug = ComponentSettings(content, "SoundController").Bool("muteInDebug");
    controller->pop = AudioClip("pop", 0.25f);
    controller->dirt = AudioClip("dirt", 0.35f);
    controller->select = AudioClip("select", 0.06f);
    controller->buy = AudioClip("buy", 0.39f);
    controller->coins = AudioClip("coins", 0.14f);
    controller->ready = AudioClip("ready", 0.45f);
    controller->refuse = AudioClip("no", 0.18f);
}

// The main camera looks down on the field at an angle; the virtual cameras are its views.
void BuildCameras(GameObject& root, const GameContent& content, GameObject& controllers,
                  GameScene& game) {
    // Each level moves the views onto its own field; this is where they start.
    const FieldFraming frame = FrameField(content.grid);
    const Vector3 overview = frame.overview, overviewAngles = frame.overviewAngles;
    const Vector3 close = frame.close;

    GameObject* main = CreateGameObject("Main Camera", &root.transform());
    game.mainCamera = main;
    main->tag = Camera::kMainCameraTag;
    auto* camera = main->AddComponent<Camera>();
    camera->fieldOfView = 50;
    // Framed for the portrait 540×960 layout; a taller phone sees more above and below the
    // field rather than losing its outer columns.
    camera->narrowestAspect = 540.0f / 960.0f;
    camera->backgroundColor = Color{0.55f, 0.78f, 0.55f, 1};
    // The same pose as the field view below, so the first picture already matches that view.
    main->transform().SetPosition(overview);
    main->transform().SetEulerAngles(overviewAngles);
    auto* blender = main->AddComponent<CameraBlender>();
    blender->defaultBlend.time = ComponentSettings(content, "CameraController").Float("blendTime");

    GameObject* views = CreateGameObject("Virtual Cameras", &root.transform());
    GameObject* field = CreateGameObject("Field Camera", &views->transform());
    field->transform().SetPosition(overview);
    field->transform().SetEulerAngles(overviewAngles);
    auto* fieldCam = field->AddComponent<VirtualCamera>();
    game.fieldView = field;
    GameObject* near = CreateGameObject("Close Camera", &views->transform());
    near->transform().SetPosition(close);
    near->transform().SetEulerAngles(frame.closeAngles);
    auto* nearCam = near->AddComponent<VirtualCamera>();
    game.closeView = near;
    // Only the close view is given the passive priority here; the field view keeps the one it was
    // created with.
    nearCam->priority = CameraController::passiveValue;

    auto* cameras = controllers.AddComponent<CameraController>();
    // This pairing gives the statuses their meaning: Camera1 is the field view and Camera2 the
    // close one. Swapping the two entries would swap the views for whatever asks by status.
    cameras->virtualCameras.push_back({CameraStatus::Camera1, fieldCam});
    cameras->virtualCameras.push_back({CameraStatus::Camera2, nearCam});

    GameObject* sun = CreateGameObject("Sun", &root.transform());
    sun->transform().SetEulerAngles({50, -30, 0});
}

// The main camera frames the field into the part of the screen the HUD leaves free; each farm
// hands it its own field (FieldBuilder).
void FrameTheField(const GameContent& content, GameScene& game) {
    // Has to run after the main camera and the HUD's free area are in `game`. With either missing
    // it returns without a word and the scene has no lens.
    if (!game.mainCamera || !game.fieldFrame) return;
    auto* lens = game.mainCamera->AddComponent<FieldLens>();
    game.lens = lens;
    lens->frame = game.fieldFrame;
    lens->tagFrame = game.tagFrame;
    // The same grid that BuildCameras framed, so the lens starts from the pose the field view
    // already has.
    const FieldFraming views = FrameField(content.grid);
    FieldBox(content.grid, lens->boundsMin, lens->boundsMax);
    lens->viewPosition = views.overview;
    lens->viewAngles = views.overviewAngles;
    lens->cellSize = content.grid.cellSize;
    // Half the tag and 8 more each way: a tag of 100 by 40 would count as 58 by 28 from its
    // centre.
    lens->tagHalfSize = {kPriceTagSize.x * 0.5f + 8, kPriceTagSize.y * 0.5f + 8};
    ComponentSettings settings(content, "FieldLens");
    lens->smallestCellPixels = settings.Float("smallestCellPixels");
    lens->largestExtraZoom = settings.Float("largestExtraZoom");
    lens->wheelStep = settings.Float("wheelStep");
    lens->flattestPitch = settings.Float("flattestPitch");
    lens->yardMargin = settings.Float("yardMargin");
    lens->view = game.fieldView;
}

void BuildEffects(GameObject& controllers) {
    auto* storage = controllers.AddComponent<ObjectStorage>();
    storage->plantParticle = MakeParticleTemplate("PlantEffect", 0.6f, "Dirt");
    storage->harvestParticle = MakeParticleTemplate("HarvestEffect", 0.8f, "Sizzle");
    storage->areaBuyParticle = MakeParticleTemplate("AreaBuyEffect", 1.2f, "Confetti");
}

// Makes one LevelData for each level, in the file's order whatever the order of play. The fields
// are handed over as templates, with `game` passed along so that a field built later can reach the
// scene's parts.
std::vector<std::shared_ptr<const LevelData>> BuildLevels(
    const GameContent& content, const std::vector<TemplateRef>& cropTemplates,
    const std::shared_ptr<GameScene>& game) {
    std::vector<std::shared_ptr<const LevelData>> levels;
    for (const LevelContent& level : content.levels) {
        auto data = std::make_shared<LevelData>();
        data->levelName = level.levelName;
        data->isTutorialLevel = level.isTutorialLevel;
        data->levelObject = MakeLevelTemplate(level, content, cropTemplates, game);
        // Stored as a pointer to const, so nobody who takes the list can alter a level through it.
        levels.push_back(data);
    }
    return levels;
}

}  // namespace

TemplateRef SceneBuilder::MakeSceneTemplate(const GameContent& content,
                                            std::shared_ptr<GameScene> game) {
    // The template outlives this call (levels are rebuilt from it), so it keeps its own copy.
    auto shared = std::make_shared<const GameContent>(content);
    // Both captures are shared pointers held by value, so the content copy and `game` live at
    // least as long as the template.
    return MakeTemplate("Game", [shared, game](GameObject& root) {
        const GameContent& c = *shared;
        // One set of templates serves both the levels and the catalogue, so a crop planted on the
        // field and its entry on the screen come from the same source.
        std::vector<TemplateRef> crops = MakeCropTemplates(c);

        game->root = &root;
        GameObject* controllers = CreateGameObject("Controllers", &root.transform());
        game->controllers = controllers;
        // Reports a level start the moment the game controller starts one.
        controllers->AddComponent<ProgressionAnalytics>();
        auto* gameController = controllers->AddComponent<GameController>();
        game->game = gameController;
        ComponentSettings gs(c, "GameController");
        gameController->autoSave = gs.Bool("autoSave");
        gameController->autoStart = gs.Bool("autoStart");
        gameController->clearDataForOldVersions = gs.Bool("clearDataForOldVersions");
        auto money = std::make_shared<MoneyPerLevel>();
        money->money = c.moneyPerLevel;
        gameController->moneyPerLevel = money;
        auto* time = controllers->AddComponent<TimeController>();
        time->_timeScale = ComponentSettings(c, "TimeController").Float("timeScale");
        auto* fps = controllers->AddComponent<FPSController>();
        fps->targetFPS = ComponentSettings(c, "FPSController").Int("targetFPS");
        game->input = controllers->AddComponent<InputController>();
        auto* haptics = controllers->AddComponent<HapticFeedbackController>();
        haptics->minimumDurationBetweenHaptics =
            ComponentSettings(c, "HapticFeedbackController").Float("minimumDurationBetweenHaptics");
        game->haptics = haptics;
        BuildEffects(*controllers);
        auto* orders = controllers->AddComponent<DailyOrders>();
        // As long as the level order names existing levels, farm i here is also level i of the
        // LevelController below. The two are ordered by separate loops, so a change to one must be
        // made in the other.
        orders->farms = OrderFarms(c);
        game->orders = orders;

        auto* yard = controllers->AddComponent<Yard>();
        for (const DecorationContent& d : c.decorations)
            yard->decorations.push_back({d.name, d.title, d.price, d.priceGrowth});
        game->yard = yard;

        auto* levels = controllers->AddComponent<LevelController>();
        // In the file's order; the branches below settle the order of play.
        auto all = BuildLevels(c, crops, game);
        if (c.levelOrder.empty()) {
            levels->levels = all;
        } else {
            auto order = std::make_shared<LevelOrder>();
            // The outer loop is over the names, so they decide the order. With levels A and B, the
            // order B, A, B gives three entries, the two for B sharing one LevelData. A name that
            // matches no level adds nothing.
            for (const auto& name : c.levelOrder)
                for (const auto& level : all)
                    if (level->levelName == name) order->levelOrder.push_back(level);
            levels->LevelOrder = order;
            levels->useLevelOrder = true;
        }
        levels->loadingType = c.loadingType;
        auto* franchise = controllers->AddComponent<Franchise>();
        // The franchise works on this LevelController, so it is wired only after the levels are
        // set up.
        franchise->_levelController = levels;
        game->franchise = franchise;
        // An endless last farm is never left, so no record of ours holds a level past it; one
        // that does plays that farm rather than wrap round to the first with its cells.
        std::vector<std::string> order = c.levelOrder;
        // With no order given the levels are played as listed, so the last one listed counts as
        // the last farm.
        if (order.empty())
            for (const LevelContent& level : c.levels) order.push_back(level.levelName);
        // Looks up the last farm by name to learn whether it is endless. With five names and an
        // endless fifth level, maxLevel becomes 4, its index counted from 0; if the last farm is
        // not endless, maxLevel is left as it was.
        for (const LevelContent& level : c.levels)
            if (!order.empty() && level.levelName == order.back() && level.endless)
                gameController->maxLevel = static_cast<std::int32_t>(order.size()) - 1;

        BuildSound(root, c);
        BuildCameras(root, c, *controllers, *game);
        // Takes the input and haptics controllers out of `game`, so both must have been stored
        // there by now.
        BuildHud(root.transform(), c, crops, *game);
        FrameTheField(c, *game);
    });
}

void SceneBuilder::RunDevCommand(const GameScene& game, const std::string& command) {
    GameController* controller = game.game.get();
    // Without a live controller every command is dropped here, even an unknown one, which then is
    // not logged.
    if (!controller) return;
    if (command == "clear-save") {
        controller->ClearSaveData();
        // The extras went with the file: the farm plays on without them, and the yard stands
        // bare at once rather than when the farm is next built.
        controller->Extras() = GameExtras{};
        // Comes after the extras are reset, so whatever listens finds them already empty.
        if (Yard* yard = game.yard.get()) yard->onChanged.Invoke();
    } else if (command == "add-money") {
        controller->AddSomeMoney();
    } else if (command == "burst") {
        // With no burst in the scene the command passes silently.
        if (MoneyParticleController* burst = game.moneyBurst.get()) burst->BurstTest();
    } else {
        Log::Error("Unknown developer command " + command);
    }
}

// Needs no scene, unlike "clear-save", which goes through a running controller and resets its
// extras as well.
void SceneBuilder::ClearSaveData() {
    SaveLoadController::RemoveGameData();
}

// Has to be called while the controller still lives; after that it has no effect.
void SceneBuilder::DiscardRun(const GameScene& game) {
    if (GameController* controller = game.game.get()) controller->DiscardSaves();
}

// The template and the caller share one GameScene: it is empty when handed over, and the
// template's body fills it during Instantiate.
std::shared_ptr<GameScene> SceneBuilder::Load(Scene& scene, const GameContent& content) {
    auto game = std::make_shared<GameScene>();
    TemplateRef tmpl = MakeSceneTemplate(content, game);
    scene.Instantiate(*tmpl);
    return game;
}

}  // namespace gf
