// The field at full size: a frame of a 100×100 field full of growing 2×2 crops, and a finger
// dragged along a row of empty cells planting at each one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "QuietLog.h"
#include "core/GameController.h"
#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "core/SaveSnapshot.h"
#include "core/TimeController.h"
#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/ItemObject.h"
#include "crops/MoneyParticleController.h"
#include "crops/ObjectStorage.h"
#include "crops/Patty.h"
#include "crops/Steak.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/SoundController.h"
#include "grid/ItemHolder.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "upgrades/UpgradeController.h"
#include "upgrades/UpgradeEffects.h"

namespace gf {
namespace {

constexpr int kRows = 100;
constexpr int kColumns = 100;
// Must divide kRows evenly: 100 / 10 gives ten plots, while 30 would give three and leave rows 90
// to 99 without cells.
constexpr int kRowsPerPlot = 10;
constexpr float kFrame = 1.0f / 60.0f;

// Kind has to offer a _meshHolder that takes the mesh object, as Patty and Steak do.
template <class Kind>
TemplateRef CropTemplate(const char* name) {
    return MakeTemplate(name, [](GameObject& root) {
        auto* crop = root.AddComponent<Kind>();
        GameObject* mesh = root.scene().CreateGameObject("Mesh", &root.transform());
        auto* renderer = mesh->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMaterials({MakeMaterial("Top"), MakeMaterial("Side"),
                                      MakeMaterial("Bottom"), MakeMaterial("Outline")});
        crop->_meshHolder = mesh;
    });
}

// The whole game side of a farm scene: controllers, catalogue, a 100×100 field in ten plots.
struct Farm {
    explicit Farm(int rows = kRows, int columns = kColumns, int rowsPerPlot = kRowsPerPlot)
        : scene(std::make_unique<Scene>()) {
        Screen::SetSize(540, 960);
        auto tmpl = MakeTemplate("Farm", [this, rows, columns, rowsPerPlot](GameObject& root) {
            Scene& s = root.scene();
            game = s.CreateGameObject("Game", &root.transform())->AddComponent<GameController>();
            game->autoSave = false;
            s.CreateGameObject("Time", &root.transform())->AddComponent<TimeController>();
            // The services every planting and harvest asks for, as the game scene has them.
            s.CreateGameObject("Sound", &root.transform())->AddComponent<SoundController>();
            s.CreateGameObject("Haptics", &root.transform())
                ->AddComponent<HapticFeedbackController>();
            s.CreateGameObject("Money", &root.transform())->AddComponent<MoneyParticleController>();
            // The upgrades' effects every planting and full plot reads: without them each
            // crop would search the whole scene for them.
            GameObject* upgrades = s.CreateGameObject("Upgrades", &root.transform());
            upgrades->AddComponent<UpgradeController>();
            upgrades->AddComponent<UpgradeEffects>();
            auto* storage =
                s.CreateGameObject("Storage", &root.transform())->AddComponent<ObjectStorage>();
            storage->plantParticle = MakeParticleTemplate("Plant", 0.5f);
            storage->harvestParticle = MakeParticleTemplate("Harvest", 0.5f);
            storage->areaBuyParticle = MakeParticleTemplate("AreaBuy", 0.5f);

            GameObject* cameraObject = s.CreateGameObject("Camera", &root.transform());
            cameraObject->tag = Camera::kMainCameraTag;
            camera = cameraObject->AddComponent<Camera>();
            cameraObject->transform().SetPosition(
                Vector3(float(columns - 1) / 2, 2.0f * float(columns), float(rows - 1) / 2));
            cameraObject->transform().SetEulerAngles(Vector3(90, 0, 0));

            GameObject* catalogueObject = s.CreateGameObject("Catalogue", &root.transform());
            catalogue = catalogueObject->AddComponent<ItemController>();
            harvester =
                s.CreateGameObject("Harvester", &root.transform())->AddComponent<Harvester>();
            harvester->_itemController = catalogue;
            catalogue->_harvester = harvester;
            auto addKind = [&](TemplateRef crop, Coord size) {
                GameObject* entry = s.CreateGameObject(crop->name, &catalogueObject->transform());
                entry->AddComponent<Button>();
                Item* item = entry->AddComponent<Item>();
                item->_itemController = catalogue;
                item->ItemObjectTemplate = crop;
                item->_size = size;
                item->_price = 1;
                item->_growingTime = 1000000;
                item->_earning = 2;
                return item;
            };
            patty = addKind(CropTemplate<Patty>("Patty"), Coord(1, 1));
            steak = addKind(CropTemplate<Steak>("Steak"), Coord(2, 2));

            GameObject* fieldObject = s.CreateGameObject("Field", &root.transform());
            GameObject* planted = s.CreateGameObject("Planted", &root.transform());
            map = fieldObject->AddComponent<Map>();
            map->_itemController = catalogue;
            map->_harvester = harvester;
            map->_itemHolder = &planted->transform();
            auto grass = MakeMaterial("Grass");
            auto edge = MakeMaterial("Edge");
            auto locked = MakeMaterial("Locked");
            for (int p = 0; p < rows / rowsPerPlot; ++p) {
                GameObject* plotObject = s.CreateGameObject("Plot", &fieldObject->transform());
                auto* plot = plotObject->AddComponent<MapCellGroup>();
                plot->_priceText =
                    s.CreateGameObject("Price", &plotObject->transform())->AddComponent<Text>();
                plot->_unlockButton =
                    s.CreateGameObject("Unlock", &plotObject->transform())->AddComponent<Button>();
                map->_cellGroups.emplace_back(plot);
                map->prices.push_back(100);
                for (int r = p * rowsPerPlot; r < (p + 1) * rowsPerPlot; ++r) {
                    for (int c = 0; c < columns; ++c) {
                        GameObject* go = s.CreateGameObject("Cell", &plotObject->transform());
                        go->transform().SetPosition(Vector3(float(c), 0, float(r)));
                        go->AddComponent<BoxCollider>()->size = Vector3(1, 0.2f, 1);
                        auto* renderer = go->AddComponent<MeshRenderer>();
                        renderer->SetSharedMaterials({edge, edge, grass});
                        auto* cell = go->AddComponent<MapCell>();
                        cell->_cellMesh = renderer;
                        cell->_lockedMaterial = locked;
                        cell->_coord = Coord(r, c);
                        GameObject* smoke = s.CreateGameObject("Smoke", &go->transform());
                        auto* fx = smoke->AddComponent<ParticleSystem>();
                        fx->loop = true;
                        cell->_smokeParticle = fx;
                    }
                }
            }
            auto* holder =
                s.CreateGameObject("Holder", &root.transform())->AddComponent<ItemHolder>();
            holder->_map = map;
            holder->_itemObjectTemplates = {patty->ItemObjectTemplate, steak->ItemObjectTemplate};
        });
        scene->Instantiate(*tmpl);
        game->GetGameData()->money = 1000000;
        Step(3);
    }

    // Game time moves by a fixed 1/60 s a frame however long the frame really took, so runs are
    // comparable.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene->Step(kFrame);
    }
    // Chooses the crop through its catalogue button. Call it before planting: a cell's
    // OnPointerEnter is not told which kind to plant.
    void Select(Item* item) { item->GetComponent<Button>()->Click(); }
    // The pixel over the cell's centre at ground height: Coord(2, 57) is the world point (57, 0,
    // 2). The depth is dropped.
    Vector2 ScreenPointOf(Coord cell) const {
        Vector3 p = camera->WorldToScreenPoint(Vector3(float(cell.Column), 0, float(cell.Row)));
        return Vector2(p.x, p.y);
    }

    // The bare sound controller has no clips and says so at every planting: its log is
    // swallowed, so the benchmark's table stays readable.
    QuietLog quiet;
    // Declared before the scene, so the folder is in place before any controller exists and, as
    // members are destroyed in reverse, is removed only after the scene has closed.
    BenchDataFolder folder{"grillfield-grid-bench"};
    std::unique_ptr<Scene> scene;
    // This and the pointers below own nothing; what they point to belongs to the scene and goes
    // with it.
    GameController* game = nullptr;
    ItemController* catalogue = nullptr;
    Harvester* harvester = nullptr;
    Item* patty = nullptr;
    Item* steak = nullptr;
    Map* map = nullptr;
    Camera* camera = nullptr;
};

// One frame of a full field: 2,500 growing 2×2 crops on 10,000 cells.
void BM_FrameOfAFullField(benchmark::State& state) {
    Farm farm;
    farm.Select(farm.steak);
    // Steps of two both ways visit 50 × 50 = 2,500 cells, one for each 2×2 block. The handler is
    // called directly, so no frame runs between plantings.
    for (int r = 0; r < kRows; r += 2)
        for (int c = 0; c < kColumns; c += 2)
            farm.map->GetMapCellAtCoord(Coord(r, c))->OnPointerEnter();
    farm.Step(2);  // every crop has started; the planting effects are under way
    int crops = 0;
    for (ItemObject* crop : farm.scene->FindObjectsOfType<ItemObject>())
        if (crop->Status() == ItemStatus::Growing) ++crops;
    // 10,000 cells / 4 per crop; change it along with the field's size. No return is needed, since
    // an error set before the loop makes it run zero times.
    if (crops != 2500) state.SkipWithError("the field is not full of growing crops");
    for (auto _ : state) farm.Step();
    state.counters["growing_crops"] = crops;
}
BENCHMARK(BM_FrameOfAFullField)->Unit(benchmark::kMicrosecond);

// The same field with nothing planted: what the frame costs before any crop grows.
void BM_FrameOfAnEmptyField(benchmark::State& state) {
    // Built just like the full field's farm, so the difference between the two results is what the
    // planted crops add.
    Farm farm;
    for (auto _ : state) farm.Step();
}
BENCHMARK(BM_FrameOfAnEmptyField)->Unit(benchmark::kMicrosecond);

// A finger put down on the first cell of an empty row and dragged across all 100, one cell a
// frame, planting a 1×1 crop at each. Reported per cell: the whole frame, pointer dispatch over
// the 10,000 cell colliders included.
void BM_DragPlantingARow(benchmark::State& state) {
    std::unique_ptr<Farm> farm;
    // Starts at the end value, so the first pass builds the farm.
    int row = kRows;
    for (auto _ : state) {
        state.PauseTiming();
        if (row == kRows) {
            // The old farm must go first. Both use the same folder name and process id, so if it
            // were destroyed after the new one was built, it would clear the new farm's data path
            // and delete its folder.
            farm.reset();
            farm = std::make_unique<Farm>();
            farm->Select(farm->patty);
            row = 0;
        }
        state.ResumeTiming();
        // The touch down and the 99 moves each get a frame of their own, so one iteration times
        // exactly 100 frames.
        Input::FeedTouchDown(0, farm->ScreenPointOf(Coord(row, 0)));
        farm->Step();
        for (int c = 1; c < kColumns; ++c) {
            Input::FeedTouchMove(0, farm->ScreenPointOf(Coord(row, c)));
            farm->Step();
        }
        state.PauseTiming();
        // Lifting the finger and the frame that handles it are untimed; without the lift, the next
        // row would begin with finger 0 still down.
        Input::FeedTouchUp(0, farm->ScreenPointOf(Coord(row, kColumns - 1)));
        farm->Step();
        if (farm->map->GetMapCellAtCoord(Coord(row, kColumns - 1))->CellType() != CellType::Filled)
            state.SkipWithError("the drag did not plant along the whole row");
        ++row;
        state.ResumeTiming();
    }
    // Inverted, the rate becomes time per iteration divided by 100: a row that takes 50 ms is
    // shown as 500u, half a millisecond per cell.
    state.counters["per_cell"] = benchmark::Counter(
        kColumns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Thirty rows fit one farm, so it is built once. Earlier rows keep growing, and the last drag
// starts with 2,900 crops on the field; another count would average over a different load.
BENCHMARK(BM_DragPlantingARow)->Unit(benchmark::kMillisecond)->Iterations(30);

// The planting step alone: the cell's drag-over handler on an empty cell, without the frame.
void BM_PlantOneCell(benchmark::State& state) {
    std::unique_ptr<Farm> farm;
    int next = kRows * kColumns;
    for (auto _ : state) {
        // The timer is paused only for a rebuild: pausing on every pass would add its own overhead
        // to a very short step.
        if (next == kRows * kColumns) {
            state.PauseTiming();
            // Destroyed before its successor is built, for the shared folder's sake, as in the row
            // drag.
            farm.reset();
            farm = std::make_unique<Farm>();
            farm->Select(farm->patty);
            next = 0;
            state.ResumeTiming();
        }
        // Walks the field row by row, so each pass meets an empty cell: 257 is row 2, column 57.
        farm->map->GetMapCellAtCoord(Coord(next / kColumns, next % kColumns))->OnPointerEnter();
        ++next;
    }
}
// 2,000 cells are rows 0 to 19, well within the 10,000 of one farm, so the rebuild happens only on
// the first pass.
BENCHMARK(BM_PlantOneCell)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The frames of a 64×64 field full of 1×1 growing crops while the game autosaves, as play saves
// it (the growing field changes the record every frame: a save every five seconds). Reports the
// median frame without a save against the frames that save, the save written on the frame (arg
// 0, the headless way) or on the writer thread (arg 1, the window's way).
// A 64×64 field planted full of Patties, one to a cell.
constexpr int kSide = 64;
bool PlantFull(Farm& farm) {
    farm.Select(farm.patty);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) farm.map->GetMapCellAtCoord(Coord(r, c))->OnPointerEnter();
    farm.Step(2);
    return farm.game->GetGameData()->ItemObjects->Count() == kSide * kSide;
}

// What an autosave costs its frame where the writer thread makes the bytes: the copy of the
// record and the extras, taken after a frame of growing crops (the copy is let go of on the
// writer thread, outside the timing here too).
void BM_SaveSnapshotOf64x64(benchmark::State& state) {
    Farm farm(kSide, kSide, 8);
    if (!PlantFull(farm)) state.SkipWithError("the field is not full");
    for (auto _ : state) {
        state.PauseTiming();
        farm.Step();
        state.ResumeTiming();
        auto taken = SaveSnapshot::Take(*farm.game->GetGameData(), &farm.game->Extras());
        state.PauseTiming();
        taken.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveSnapshotOf64x64)->Unit(benchmark::kMicrosecond);

void BM_AutosaveFrameOf64x64(benchmark::State& state) {
    Farm farm(kSide, kSide, 8);
    if (!PlantFull(farm)) state.SkipWithError("the field is not full");
    Files::SetWriterThread(state.range(0) != 0);
    farm.game->autoSave = true;
    bool saving = false;
    farm.game->onBeforeSave.AddListener([&saving] { saving = true; });
    std::vector<double> frames, saves;  // the frames without a save, and those with one
    const int kFrames = 60 * 20;
    for (auto _ : state) {
        frames.clear();
        saves.clear();
        for (int i = 0; i < kFrames; ++i) {
            if (i % 120 == 0) farm.game->AddMoney(1);
            saving = false;
            const auto start = std::chrono::steady_clock::now();
            farm.Step();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            (saving ? saves : frames).push_back(ms);
        }
    }
    farm.game->autoSave = false;
    Files::Wait();
    Files::SetWriterThread(false);
    if (saves.empty()) {
        state.SkipWithError("no frame saved");
        return;
    }
    std::sort(frames.begin(), frames.end());
    std::sort(saves.begin(), saves.end());
    const double median = frames[frames.size() / 2];
    state.counters["saves"] = static_cast<double>(saves.size());
    state.counters["median_frame_ms"] = median;
    state.counters["median_save_frame_ms"] = saves[saves.size() / 2];
    state.counters["worst_save_frame_ms"] = saves.back();
    state.counters["save_over_median"] = saves[saves.size() / 2] / median;
    state.counters["file_bytes"] = static_cast<double>(
        std::filesystem::file_size(farm.folder.path + "/" + SaveLoadController::saveFileName));
    // Of a save frame, the record read into bytes.
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(GameDataSerializer::Serialize(*farm.game->GetGameData()));
    state.counters["serialise_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
BENCHMARK(BM_AutosaveFrameOf64x64)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace gf
