// A long session on the shipped farm: the home plot planted with Patties, ripened, harvested
// with the tongs and paid, over and over, through the same script path as the headless runner.
// It measures the process's resident memory after a warm-up and again at the end: a session of
// thousands of cycles must end within a few MB of where it began. The Patty cooks in a second
// here so a cycle takes few frames; that changes how long a cycle lasts, not what it keeps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "BenchDataFolder.h"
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

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

GameContent QuickPattyFarm() {
    std::ifstream in(GRILLFIELD_CONTENT_DIR "/game.json");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str());
    for (auto& crop : doc["crops"])
        if (crop["name"] == "Patty") crop["growingTime"] = 1;
    return ContentReader::ReadText(doc.dump(), "game.json");
}

class Session {
  public:
    Session() : scene_(std::make_unique<Scene>()) {
        game_ = SceneBuilder::Load(*scene_, QuickPattyFarm());
        for (int i = 0; i < 3; ++i) scene_->Step(kFrame);
        // Money enough for every planting, as the developer panel gives it.
        SceneBuilder::RunDevCommand(*game_, "add-money");
    }
    ~Session() {
        SceneBuilder::DiscardRun(*game_);
        scene_.reset();
    }
    // One cycle; an empty string when it played through, else what stopped it.
    std::string Cycle(bool first) {
        const std::string field = "drag-cells 0,0 0,2 1,2 1,0 2,0 2,2\n";
        std::string plant = "select Patty\n" + field + (first ? "tap-ui CloseBonusHint\n" : "");
        if (auto stopped = Play(plant + "wait 1.5\n"); !stopped.empty()) return stopped;
        if (Crops() != 9) return "the home plot is not planted";
        if (auto stopped = Play("harvest-tool\n" + field + "wait 2.5\n"); !stopped.empty())
            return stopped;
        if (Crops() != 0) return "the home plot is not harvested";
        return "";
    }

  private:
    std::string Play(const std::string& text) {
        std::string error;
        auto script = PlayScript::Parse(text, "soak", error);
        if (!script) return error;
        ScriptPlayer player(*scene_, MakeSceneTargets(*scene_, game_), kFrame, "soak");
        if (player.Play(*script, -1) != ScriptPlayer::Outcome::Finished) return player.error();
        return "";
    }
    int Crops() const { return static_cast<int>(scene_->FindObjectsOfType<ItemObject>().size()); }

    std::unique_ptr<Scene> scene_;
    std::shared_ptr<GameScene> game_;
};

void BM_PlantHarvestSoak(benchmark::State& state) {
    auto previous = Log::SetSink([](const LogEntry&) {});
    BenchDataFolder folder("grillfield-soak-bench");
    const int cycles = static_cast<int>(state.range(0));
    constexpr int kWarmUp = 50;
    double start = 0, end = 0;
    std::string stopped;
    for (auto _ : state) {
        Session session;
        for (int i = 0; i < kWarmUp && stopped.empty(); ++i) stopped = session.Cycle(i == 0);
        start = ResidentMegabytes();
        for (int i = 0; i < cycles && stopped.empty(); ++i) stopped = session.Cycle(false);
        end = ResidentMegabytes();
    }
    Log::SetSink(previous);
    // A few MB is the allocator's own slack; a session that keeps something per cycle passes
    // that long before the end (a couple of KB a cycle would be 10 MB).
    constexpr double kMostGrowthMB = 2;
    if (stopped.empty() && end - start > kMostGrowthMB)
        stopped = "the session's memory grew by " + std::to_string(end - start) + " MB";
    if (!stopped.empty()) state.SkipWithError(stopped.c_str());
    state.counters["rss_start_MB"] = start;
    state.counters["rss_end_MB"] = end;
    state.counters["growth_B_per_cycle"] = (end - start) * 1048576.0 / cycles;
}
BENCHMARK(BM_PlantHarvestSoak)
    ->ArgName("cycles")
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace gf
