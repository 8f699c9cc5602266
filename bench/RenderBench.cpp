// Frames of the shipped game drawn by the window build's renderer into an offscreen OpenGL ES 3
// context at the phone's 540×960 (Mesa's llvmpipe where there is no GPU): the first farm as a
// new player sees it and with every plot bought and planted, a 12×12 field and a 64×64 one full
// of 1×1 cuts, and the biggest shipped farm full. The figures that matter are frames per second
// and the GL draw calls a frame makes ("draws"), which DrawCalls counts at the GL entry points
// themselves, whatever the renderer thinks it does. BM_DrawListBuild times the platform's step
// alone (the scene turned into a draw list, no GL), with and without the game's frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchDataFolder.h"
#include "DrawCalls.h"
#include "QuietLog.h"
#include "SnakeOver.h"
#include "assembly/SceneBuilder.h"
#include "content/ContentReader.h"
#include "look/GameLooks.h"
#include "platform/backend/egl/OffscreenContext.h"
#include "platform/backend/gles/GlRenderer.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/DrawListBuilder.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "script/PlayScript.h"
#include "script/SceneTargets.h"
#include "script/ScriptPlayer.h"

namespace gf {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;

enum class Field { FirstFarm, FirstFarmFull, Grid12, Grid64, BiggestFull };

GridContent SquareField(const GridContent& like, int n) {
    GridContent grid = like;
    PlotContent plot{"Home Plot", false, {}};
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) plot.cells.push_back(Coord(r, c));
    grid.plots = {plot};
    grid.prices = {0};
    grid.rows = grid.columns = n;
    return grid;
}

// The farm of `field`, played there through the pointer path as a player would.
class Farm {
  public:
    explicit Farm(Field field) : folder_("grillfield-render-bench") {
        Screen::SetSize(kWidth, kHeight);
        GameContent content = ContentReader::ReadFile(GRILLFIELD_CONTENT_DIR "/game.json");
        std::string script;
        if (field == Field::Grid12 || field == Field::Grid64)
            // These fields are measured whole on the screen, not at the closer view a player
            // starts a big farm in.
            content.settings["FieldLens"]["smallestCellPixels"] = 0;
        if (field != Field::FirstFarm && field != Field::FirstFarmFull) {
            // The first farm open-ended with every cut, so buying up the field leaves it in play.
            LevelContent& first = content.levels.front();
            first.endless = true;
            first.crops.clear();
            if (field == Field::Grid12 || field == Field::Grid64)
                first.grid = SquareField(first.grid, field == Field::Grid12 ? 12 : 64);
            if (field == Field::BiggestFull)
                for (const LevelContent& level : content.levels)
                    if (level.grid.rows * level.grid.columns > first.grid.rows * first.grid.columns)
                        first.grid = level.grid;
            content.grid = first.grid;
        }
        if (field == Field::FirstFarmFull) {
            std::string error;
            const std::string path = GRILLFIELD_SOURCE_DIR "/bench/full-farm.txt";
            auto played = PlayScript::Load(path, error);
            if (!played) {
                stopped_ = error;
                return;
            }
            Start(content);
            ScriptPlayer player(*scene_, MakeSceneTargets(*scene_, game_), kFrame, path);
            if (player.Play(*played, -1) != ScriptPlayer::Outcome::Finished)
                stopped_ = player.error();
            return;
        }
        if (field != Field::FirstFarm) {
            const GridContent& grid = content.grid;
            for (std::size_t p = 1; p < grid.plots.size(); ++p) script += "wait 1.5\nbuy-plot\n";
            script += "select Patty\n";
            // The home plot fills first and brings up its bonus hint; the player closes it and
            // plants on.
            int lastRow = 0;
            for (Coord c : grid.plots.front().cells) lastRow = std::max(lastRow, c.Row);
            script += SnakeOver(0, lastRow, grid.columns) + "tap-ui CloseBonusHint\n";
            if (lastRow + 1 < grid.rows)
                script += SnakeOver(lastRow + 1, grid.rows - 1, grid.columns);
            script += "wait 2\n";
        } else {
            script = "wait 1\n";
        }
        Start(content);
        std::string error;
        auto parsed = PlayScript::Parse(script, "bench", error);
        if (!parsed) {
            stopped_ = error;
            return;
        }
        ScriptPlayer player(*scene_, MakeSceneTargets(*scene_, game_), kFrame, "bench");
        if (player.Play(*parsed, -1) != ScriptPlayer::Outcome::Finished) stopped_ = player.error();
    }
    ~Farm() {
        if (game_) SceneBuilder::DiscardRun(*game_);
        scene_.reset();
    }

    Scene& scene() { return *scene_; }
    // What stopped the farm being played; empty when it played through.
    const std::string& stopped() const { return stopped_; }

  private:
    void Start(const GameContent& content) {
        SceneBuilder::ClearSaveData();
        scene_ = std::make_unique<Scene>();
        game_ = SceneBuilder::Load(*scene_, content);
        scene_->Step(kFrame);
        SceneBuilder::RunDevCommand(*game_, "add-money");
    }

    BenchDataFolder folder_;
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<GameScene> game_;
    std::string stopped_;
};

// One context and renderer for the whole program.
struct Drawing {
    Drawing() {
        std::string error;
        if (!context.Create(kWidth, kHeight, error) ||
            !renderer.Init(GRILLFIELD_CONTENT_DIR, GameLooks::Instance()))
            std::fprintf(stderr, "RenderBench: no offscreen OpenGL ES 3: %s\n", error.c_str());
        else
            ready = true;
    }
    gl::OffscreenContext context;
    gl::GlRenderer renderer;
    bool ready = false;
};

Drawing& Gl() {
    static Drawing drawing;
    return drawing;
}

// What the window does each frame: the game's step (state.range(1) set), then the picture,
// waited for.
void BM_Frame(benchmark::State& state) {
    QuietLog quiet;
    Drawing& gl = Gl();
    if (!gl.ready) {
        state.SkipWithError("no offscreen OpenGL ES 3");
        return;
    }
    Farm farm(static_cast<Field>(state.range(0)));
    if (!farm.stopped().empty()) {
        state.SkipWithError(("the farm could not be played: " + farm.stopped()).c_str());
        return;
    }
    const bool step = state.range(1) != 0;
    // One frame untimed, so the meshes are on the GPU before the clock runs.
    gl.renderer.Render(farm.scene(), kWidth, kHeight);
    glFinish();
    DrawCalls::Reset();
    for (auto _ : state) {
        if (step) farm.scene().Step(kFrame);
        gl.renderer.Render(farm.scene(), kWidth, kHeight);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // What the frame asks GL to shade, for telling calls from work.
    DrawList list;
    DrawListBuilder builder(GameLooks::Instance());
    builder.LoadFont(GRILLFIELD_CONTENT_DIR "/fonts/DejaVuSans-Bold.ttf");
    builder.KeepIconAtlas();  // as the renderer's own builder does
    builder.Build(farm.scene(), list);
    double triangles = static_cast<double>(list.bentIndices.size()) / 3;
    for (const MeshDraw& d : list.meshes)
        if (d.mesh)
            triangles += static_cast<double>(d.mesh->submeshes[d.submesh].count) / 3 * d.count;
    state.counters["triangles"] = triangles;
    state.counters["mesh_draws"] = static_cast<double>(list.meshes.size());
    state.counters["ui_draws"] = static_cast<double>(list.uiRuns.size());
    state.counters["draws"] =
        static_cast<double>(DrawCalls::Count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
// The draw list of a frame, made as the renderer makes it before any GL call.
void BM_DrawListBuild(benchmark::State& state) {
    QuietLog quiet;
    Farm farm(static_cast<Field>(state.range(0)));
    if (!farm.stopped().empty()) {
        state.SkipWithError(("the farm could not be played: " + farm.stopped()).c_str());
        return;
    }
    const bool step = state.range(1) != 0;
    DrawListBuilder builder(GameLooks::Instance());
    builder.LoadFont(GRILLFIELD_CONTENT_DIR "/fonts/DejaVuSans-Bold.ttf");
    DrawList list;
    builder.Build(farm.scene(), list);
    for (auto _ : state) {
        if (step) farm.scene().Step(kFrame);
        builder.Build(farm.scene(), list);
        benchmark::DoNotOptimize(list.uiVertices.data());
    }
    state.counters["ui_vertices"] = static_cast<double>(list.uiVertices.size());
    state.counters["particle_vertices"] = static_cast<double>(list.particles.size());
    state.counters["bent_vertices"] = static_cast<double>(list.bentVertices.size());
}
BENCHMARK(BM_DrawListBuild)
    ->ArgNames({"field", "step"})
    ->Args({int(Field::FirstFarm), 0})
    ->Args({int(Field::FirstFarmFull), 0})
    ->Args({int(Field::FirstFarmFull), 1})
    ->Args({int(Field::BiggestFull), 0})
    ->Unit(benchmark::kMicrosecond);

// Iterations fixed, so each farm is built once (the 64×64 one takes thousands of frames).
BENCHMARK(BM_Frame)
    ->ArgNames({"field", "step"})
    ->Args({int(Field::FirstFarm), 1})
    ->Args({int(Field::FirstFarmFull), 1})
    ->Args({int(Field::FirstFarmFull), 0})
    ->Args({int(Field::Grid12), 1})
    ->Args({int(Field::Grid12), 0})
    ->Args({int(Field::BiggestFull), 1})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Frame)
    ->ArgNames({"field", "step"})
    ->Args({int(Field::Grid64), 1})
    ->Args({int(Field::Grid64), 0})
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace gf
