// The farm at sizes the shipped content never reaches: an N×N field in bands of plots, every
// plot bought and every cell planted with a 1×1 cut, as the game plants a cell (the map's own
// planting call, once per cell), then left until every crop is ripe. Measured: one frame of
// that field (logic only, headless), and the frame in which every crop is harvested at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "QuietLog.h"
#include "assembly/SceneBuilder.h"
#include "content/ContentReader.h"
#include "crops/ItemObject.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "script/PlayScript.h"
#include "script/SceneTargets.h"
#include "script/ScriptPlayer.h"

namespace gf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kContent = GRILLFIELD_CONTENT_DIR "/game.json";

// The shipped content on a side×side field: plots are bands of `band` rows, the first one the
// home plot, the rest for sale at a price the developer panel's money covers. The first farm is
// endless and sells every cut, so nothing ends the run.
GameContent BigFarmContent(int side, int band) {
    GameContent content = ContentReader::ReadFile(kContent);
    if (!content.levels.empty()) content.levels.front().endless = true;
    GridContent& grid = content.grid;
    grid.plots.clear();
    grid.prices.clear();
    for (int first = 0; first < side; first += band) {
        PlotContent plot;
        plot.name = "Band " + std::to_string(first / band + 1);
        plot.initiallyLocked = first > 0;
        for (int r = first; r < first + band && r < side; ++r)
            for (int c = 0; c < side; ++c) plot.cells.push_back(Coord(r, c));
        grid.plots.push_back(plot);
        grid.prices.push_back(first == 0 ? 0 : 10);
    }
    grid.rows = side;
    grid.columns = side;
    // A level without a field of its own plays on a copy of the top-level one.
    for (auto& level : content.levels) level.grid = grid;
    return content;
}

class BigFarm {
  public:
    BigFarm(int side, int band) : content_(BigFarmContent(side, band)) {
        SceneBuilder::ClearSaveData();
        scene_ = std::make_unique<Scene>();
        game_ = SceneBuilder::Load(*scene_, content_);
        for (int i = 0; i < 3; ++i) scene_->Step(kFrame);
        SceneBuilder::RunDevCommand(*game_, "add-money");
        Map* map = scene_->FindObjectOfType<Map>();
        map_ = Ref<Map>(map);
        if (!map) {
            stopped_ = "the scene has no field";
            return;
        }
        // Every plot bought as its unlock button would (on a field this big the far plots'
        // buttons lie outside the view, where no tap reaches them).
        for (std::size_t p = 1; p < content_.grid.plots.size(); ++p)
            if (MapCellGroup* group = map->GetNextMapCellGroup()) group->CheckAndUnlockCells();
        if (!Play("wait 0.1\nselect Patty\n")) return;
        for (const Ref<MapCell>& cell : map->Cells())
            if (cell) map->InstantiateObjectAndFillMapCells(*cell);
        // The home plot's bonus hint comes up over the field; the player closes it.
        Play("wait 0.5\ntap-ui CloseBonusHint\nwait 8\n");
    }
    ~BigFarm() {
        SceneBuilder::DiscardRun(*game_);
        scene_.reset();
    }

    bool Play(const std::string& text) {
        std::string error;
        auto parsed = PlayScript::Parse(text, "bench", error);
        if (!parsed) {
            stopped_ = error;
            return false;
        }
        ScriptPlayer player(*scene_, MakeSceneTargets(*scene_, game_), kFrame, "bench");
        if (player.Play(*parsed, -1) != ScriptPlayer::Outcome::Finished) {
            stopped_ = player.error();
            return false;
        }
        return true;
    }
    void Step() { scene_->Step(kFrame); }
    // Every ripe crop harvested, as a drag of the harvesting tool over each cell would.
    int HarvestAll() {
        int harvested = 0;
        for (const Ref<MapCell>& cell : map_->Cells()) {
            ItemObject* crop = cell ? cell->AssignedItemObject() : nullptr;
            if (!crop || crop->Status() != ItemStatus::ReadyForHarvest) continue;
            map_->CheckAndClearMapCells(crop);
            harvested += crop->Status() == ItemStatus::AlreadyHarvested;
        }
        return harvested;
    }
    int Ripe() const {
        int n = 0;
        for (ItemObject* crop : scene_->FindObjectsOfType<ItemObject>())
            n += crop->Status() == ItemStatus::ReadyForHarvest;
        return n;
    }
    int cells() const { return content_.grid.rows * content_.grid.columns; }
    const std::string& stopped() const { return stopped_; }

  private:
    GameContent content_;
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<GameScene> game_;
    Ref<Map> map_;
    std::string stopped_;
};

int BandFor(int side) {
    return side >= 32 ? 8 : 4;
}

// One frame of a side×side field with every cell holding a ripe Patty.
void BM_BigFarmFrameRipe(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-big-farm-bench");
    const int side = static_cast<int>(state.range(0));
    BigFarm farm(side, BandFor(side));
    if (!farm.stopped().empty() || farm.Ripe() != farm.cells()) {
        state.SkipWithError(("the field is not full of ripe crops (" + std::to_string(farm.Ripe()) +
                             " of " + std::to_string(farm.cells()) + "): " + farm.stopped())
                                .c_str());
        return;
    }
    for (auto _ : state) farm.Step();
    state.counters["crops"] = farm.cells();
}
BENCHMARK(BM_BigFarmFrameRipe)->ArgName("side")->Arg(12)->Arg(64)->Unit(benchmark::kMillisecond);

// The whole frame in which every crop of a full, ripe side×side field is harvested: the
// harvests themselves and the frame that follows them (which destroys the crops).
void BM_HarvestWholeField(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-big-farm-bench");
    const int side = static_cast<int>(state.range(0));
    int harvested = 0, cells = 0, rounds = 0;
    double harvestMs = 0, frameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto farm = std::make_unique<BigFarm>(side, BandFor(side));
        cells = farm->cells();
        const bool ready = farm->stopped().empty() && farm->Ripe() == cells;
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError(
                ("the field is not full of ripe crops: " + farm->stopped()).c_str());
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        harvested = farm->HarvestAll();
        const auto harvestedAt = std::chrono::steady_clock::now();
        farm->Step();
        const auto end = std::chrono::steady_clock::now();
        harvestMs += std::chrono::duration<double, std::milli>(harvestedAt - start).count();
        frameMs += std::chrono::duration<double, std::milli>(end - harvestedAt).count();
        ++rounds;
        state.PauseTiming();
        farm.reset();
        state.ResumeTiming();
    }
    if (harvested != cells) state.SkipWithError("not every crop was harvested");
    state.counters["harvested"] = harvested;
    // The two halves of the measured time: the harvest calls, and the frame after them.
    if (rounds > 0) {
        state.counters["harvest_ms"] = harvestMs / rounds;
        state.counters["frame_ms"] = frameMs / rounds;
    }
}
BENCHMARK(BM_HarvestWholeField)
    ->ArgName("side")
    ->Arg(64)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gf
