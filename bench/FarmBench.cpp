// The shipped farm as the headless runner plays it: the frame of a field with every free cell
// planted, and the start from nothing to the first frame (content read, save loaded, scene
// built). Everything goes through the same calls as the game: the content reader, the scene
// builder, and scripts played through the pointer path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchDataFolder.h"
#include "QuietLog.h"
#include "SnakeOver.h"
#include "assembly/SceneBuilder.h"
#include "content/ContentReader.h"
#include "crops/ItemObject.h"
#include "platform/application.h"
#include "platform/log.h"
#include "script/PlayScript.h"
#include "script/SceneTargets.h"
#include "script/ScriptPlayer.h"

namespace gf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kContent = GRILLFIELD_CONTENT_DIR "/game.json";

// The shipped content with its first farm open-ended and selling every cut, so that buying up
// the field never brings the win screen over the catalogue: the benchmarks plant all of it.
GameContent OpenFarm() {
    GameContent content = ContentReader::ReadFile(kContent);
    if (!content.levels.empty()) {
        content.levels.front().endless = true;
        content.levels.front().crops.clear();
    }
    return content;
}

// Which cells are free to plant: the home plot as a new player has it, or the whole field
// after every plot is bought.
enum class Field { HomePlot, AllPlots };

// The shipped farm, started as the runner starts it, with every free cell planted with `kind`.
class PlantedFarm {
  public:
    PlantedFarm(const GameContent& content, Field field, const std::string& kind) {
        // From nothing: the game saves as it is played (a bought plot at once), so the folder
        // still holds the last farm's field.
        SceneBuilder::ClearSaveData();
        scene_ = std::make_unique<Scene>();
        game_ = SceneBuilder::Load(*scene_, content);
        for (int i = 0; i < 3; ++i) scene_->Step(kFrame);
        // Money enough for every plot and crop, as the developer panel gives it.
        SceneBuilder::RunDevCommand(*game_, "add-money");
        std::string script;
        if (field == Field::AllPlots)
            for (std::size_t p = 1; p < content.grid.plots.size(); ++p) script += "buy-plot\n";
        script += "select " + kind + "\n";
        // The home plot fills first and brings up the bonus hint over the field; the player
        // closes it and plants on.
        Coord last{0, 0};
        for (Coord c : content.grid.plots.front().cells)
            last = Coord(std::max(last.Row, c.Row), std::max(last.Column, c.Column));
        const int columns = field == Field::AllPlots ? content.grid.columns : last.Column + 1;
        script += SnakeOver(0, last.Row, columns) + "tap-ui CloseBonusHint\n";
        if (field == Field::AllPlots)
            script += SnakeOver(last.Row + 1, content.grid.rows - 1, columns);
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
    return field == Field::AllPlots ? content.grid.rows * content.grid.columns
                                    : static_cast<int>(content.grid.plots.front().cells.size());
}

// One frame of the farm with every free cell holding a Patty that has ripened and pulses.
void BM_FarmFrameRipe(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-farm-bench");
    const GameContent content = OpenFarm();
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
    ->ArgName("all_plots")
    ->Arg(int(Field::HomePlot))
    ->Arg(int(Field::AllPlots))
    ->Unit(benchmark::kMicrosecond);

// One frame with every free cell holding a growing Meat (40 s), its drop settled. The
// iterations stay well inside the growing time, so every measured frame blends the textures.
void BM_FarmFrameGrowing(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-farm-bench");
    const GameContent content = OpenFarm();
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
    ->ArgName("all_plots")
    ->Arg(int(Field::HomePlot))
    ->Arg(int(Field::AllPlots))
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

// The first second after the drag that plants every free cell: the crops drop onto their cells
// as soft bodies and the planting effects play. A new farm every 60 frames, built untimed.
void BM_FarmFrameDropping(benchmark::State& state) {
    QuietLog quiet;
    BenchDataFolder folder("grillfield-farm-bench");
    const GameContent content = OpenFarm();
    const Field field = static_cast<Field>(state.range(0));
    std::unique_ptr<PlantedFarm> farm;
    int frame = 60;
    for (auto _ : state) {
        if (frame == 60) {
            state.PauseTiming();
            farm.reset();
            farm = std::make_unique<PlantedFarm>(content, field, "Meat");
            frame = 0;
            state.ResumeTiming();
        }
        farm->Step();
        ++frame;
    }
    if (farm && farm->Crops(ItemStatus::Growing) != FreeCells(content, field))
        state.SkipWithError("the drag did not plant every free cell");
}
BENCHMARK(BM_FarmFrameDropping)
    ->ArgName("all_plots")
    ->Arg(int(Field::HomePlot))
    ->Arg(int(Field::AllPlots))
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
        // The save every start reads: all plots bought and planted, written as the game quits.
        PlantedFarm farm(OpenFarm(), Field::AllPlots, "Meat");
        farm.Quit();
    }
    const int planted = FreeCells(OpenFarm(), Field::AllPlots);
    int restored = 0;
    for (auto _ : state) {
        const GameContent content = OpenFarm();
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
