// The shipped first farm as the headless runner plays it: the frame of a field with every free cell
// planted, and the start from nothing to the first frame (content read, save loaded, scene
// built). Everything goes through the same calls as the game: the content reader, the scene
// builder, and scripts played through the pointer path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "BenchDataFolder.h"
#include "content/ContentReader.h"
#include "content/PlayScript.h"
#include "content/SceneBuilder.h"
#include "content/SceneTargets.h"
#include "content/ScriptPlayer.h"
#include "crops/ItemObject.h"
#include "platform/application.h"
#include "platform/log.h"

namespace gf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kContent = GRILLFIELD_CONTENT_DIR "/game.json";

// Swallows the log, so the benchmark's table stays readable.
struct QuietLog {
    QuietLog() {
        previous = Log::SetSink([](const LogEntry&) {});
    }
    ~QuietLog() { Log::SetSink(previous); }
    Log::Sink previous;
};

// The shipped content, its first farm also selling the Meat: a crop of one cell that grows long
// enough to fill the field and measure it growing.
GameContent FirstFarmWithMeat() {
    GameContent content = ContentReader::ReadFile(kContent);
    auto& crops = content.levels.front().crops;
    if (!crops.empty() && std::find(crops.begin(), crops.end(), "Meat") == crops.end())
        crops.push_back("Meat");
    return content;
}

// Which cells are free to plant: the home plot as a new player has it, or every plot but the
// last bought (buying the last one wins the farm and puts the win screen over the field).
enum class Field { HomePlot, AllButLastPlot };

// The plots a field of `field` has bought, in the order they were offered.
std::size_t BoughtPlots(const GameContent& content, Field field) {
    return field == Field::AllButLastPlot ? std::max<std::size_t>(content.grid.plots.size(), 2) - 1
                                          : 1;
}

// The drag that walks every cell of a plot, row by row.
std::string SnakeOver(const PlotContent& plot) {
    Coord low = plot.cells.front(), high = plot.cells.front();
    for (Coord c : plot.cells) {
        low = Coord(std::min(low.Row, c.Row), std::min(low.Column, c.Column));
        high = Coord(std::max(high.Row, c.Row), std::max(high.Column, c.Column));
    }
    std::ostringstream path;
    path << "drag-cells";
    for (int r = low.Row; r <= high.Row; ++r) {
        const bool even = (r - low.Row) % 2 == 0;
        const int from = even ? low.Column : high.Column, to = even ? high.Column : low.Column;
        path << ' ' << r << ',' << from << ' ' << r << ',' << to;
    }
    path << '\n';
    return path.str();
}

// The shipped farm, started as the runner starts it, with every free cell planted with `kind`.
class PlantedFarm {
  public:
    PlantedFarm(const GameContent& content, Field field, const std::string& kind) {
        scene_ = std::make_unique<Scene>();
        game_ = SceneBuilder::Load(*scene_, content);
        for (int i = 0; i < 3; ++i) scene_->Step(kFrame);
        // Money enough for every plot and crop, as the developer panel gives it.
        SceneBuilder::RunDevCommand(*game_, "add-money");
        std::string script;
        const std::size_t bought = BoughtPlots(content, field);
        for (std::size_t p = 1; p < bought; ++p) script += "buy-plot\n";
        script += "select " + kind + "\n";
        // The home plot fills first and brings up the bonus hint over the field; the player
        // closes it and plants on, plot by plot.
        script += SnakeOver(content.grid.plots.front()) + "tap-ui CloseBonusHint\n";
        for (std::size_t p = 1; p < bought; ++p) script += SnakeOver(content.grid.plots[p]);
        stopped_ = Play(script);
    }
    ~PlantedFarm() {
        SceneBuilder::DiscardRun(*game_);
        scene_.reset();
    }

    // Plays `script`; an empty string when it played through, else what stopped it.
    std::string Play(const std::string& script) {
        std::string error;
        auto parsed = PlayScript::Parse(script, "bench", error);
        if (!parsed) return error;
        ScriptPlayer player(*scene_, MakeSceneTargets(*scene_, game_), kFrame, "bench");
        if (player.Play(*parsed, -1) != ScriptPlayer::Outcome::Finished) return player.error();
        return "";
    }
    void Step() { scene_->Step(kFrame); }
    // The application quits: a save point.
    void Quit() { scene_->Quit(); }
    // What stopped the planting script; empty when it played through.
    const std::string& stopped() const { return stopped_; }
    int Crops(ItemStatus status) const {
        int n = 0;
        for (ItemObject* crop : scene_->FindObjectsOfType<ItemObject>())
            n += crop->Status() == status;
        return n;
    }

  private:
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<GameScene> game_;
    std::string stopped_;
};

int FreeCells(const GameContent& content, Field field) {
    std::size_t cells = 0;
    for (std::size_t p = 0; p < BoughtPlots(content, field); ++p)
        cells += content.grid.plots[p].cells.size();
    return static_cast<int>(cells);
}

// One frame of the farm with every free cell holding a Patty that has ripened and pulses.
void BM_FarmFrameRipe(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-farm-bench");
    const GameContent content = FirstFarmWithMeat();
    const Field field = static_cast<Field>(state.range(0));
    PlantedFarm farm(content, field, "Patty");
    std::string stopped = farm.stopped() + farm.Play("wait 8\n");
    const int cells = FreeCells(content, field);
    if (!stopped.empty() || farm.Crops(ItemStatus::ReadyForHarvest) != cells) {
        state.SkipWithError("the farm is not full of ripe crops");
        return;
    }
    for (auto _ : state) farm.Step();
    state.counters["crops"] = cells;
}
BENCHMARK(BM_FarmFrameRipe)
    ->ArgName("all_but_last_plot")
    ->Arg(int(Field::HomePlot))
    ->Arg(int(Field::AllButLastPlot))
    ->Unit(benchmark::kMicrosecond);

// One frame with every free cell holding a growing Meat (half a minute), its drop settled. The
// iterations stay well inside the growing time, so every measured frame blends the textures.
void BM_FarmFrameGrowing(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-farm-bench");
    const GameContent content = FirstFarmWithMeat();
    const Field field = static_cast<Field>(state.range(0));
    PlantedFarm farm(content, field, "Meat");
    std::string stopped = farm.stopped() + farm.Play("wait 2\n");
    const int cells = FreeCells(content, field);
    if (!stopped.empty() || farm.Crops(ItemStatus::Growing) != cells) {
        state.SkipWithError("the farm is not full of growing crops");
        return;
    }
    for (auto _ : state) farm.Step();
    if (farm.Crops(ItemStatus::Growing) != cells)
        state.SkipWithError("a crop ripened while the frames were measured");
    state.counters["crops"] = cells;
}
BENCHMARK(BM_FarmFrameGrowing)
    ->ArgName("all_but_last_plot")
    ->Arg(int(Field::HomePlot))
    ->Arg(int(Field::AllButLastPlot))
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

// The first second after the drag that plants every free cell: the crops drop onto their cells
// as soft bodies and the planting effects play. A new farm every 60 frames, built untimed.
void BM_FarmFrameDropping(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-farm-bench");
    const GameContent content = FirstFarmWithMeat();
    const Field field = static_cast<Field>(state.range(0));
    std::unique_ptr<PlantedFarm> farm;
    int frame = 60;
    for (auto _ : state) {
        if (frame == 60) {
            state.PauseTiming();
            farm.reset();
            // The game saves as it goes: each farm starts from nothing, so its drag plants.
            folder.Clear();
            farm = std::make_unique<PlantedFarm>(content, field, "Meat");
            frame = 0;
            state.ResumeTiming();
        }
        farm->Step();
        ++frame;
    }
    if (farm && farm->Crops(ItemStatus::Growing) != FreeCells(content, field)) {
        const std::string what = "the drag did not plant every free cell: " +
                                 std::to_string(farm->Crops(ItemStatus::Growing)) + " growing " +
                                 farm->stopped();
        state.SkipWithError(what.c_str());
    }
}
BENCHMARK(BM_FarmFrameDropping)
    ->ArgName("all_but_last_plot")
    ->Arg(int(Field::HomePlot))
    ->Arg(int(Field::AllButLastPlot))
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

// From nothing to the first frame, as the runner starts: the content file read and checked,
// the save file loaded (a whole field of growing crops), the scene built, one frame run.
// With `frames` 3 the game has also settled: the level is in and the saved crops are back.
void BM_StartToFirstFrame(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-farm-bench");
    const int frames = static_cast<int>(state.range(0));
    {
        // The save every start reads: every plot but the last bought and planted, written as the
        // game quits.
        PlantedFarm farm(FirstFarmWithMeat(), Field::AllButLastPlot, "Meat");
        farm.Quit();
    }
    const int planted = FreeCells(FirstFarmWithMeat(), Field::AllButLastPlot);
    int restored = 0;
    for (auto _ : state) {
        const GameContent content = FirstFarmWithMeat();
        auto scene = std::make_unique<Scene>();
        std::shared_ptr<GameScene> game = SceneBuilder::Load(*scene, content);
        for (int i = 0; i < frames; ++i) scene->Step(kFrame);
        benchmark::DoNotOptimize(game);
        state.PauseTiming();
        restored = static_cast<int>(scene->FindObjectsOfType<ItemObject>().size());
        SceneBuilder::DiscardRun(*game);
        scene.reset();
        state.ResumeTiming();
    }
    if (frames >= 3 && restored != planted)
        state.SkipWithError("the saved crops did not come back");
    state.counters["crops_restored"] = restored;
}
BENCHMARK(BM_StartToFirstFrame)->ArgName("frames")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gf
