// A field of growing crops: every frame each one adds its game time and rewrites its saved
// entry, and the tween step advances its growth blend. The frame is the whole game logic of a
// crowded field; the target is 1 ms for 2,500 crops.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/GameController.h"
#include "core/TimeController.h"
#include "crops/ItemObject.h"
#include "crops/Steak.h"
#include "feedback/HapticFeedbackController.h"
#include "feedback/SoundController.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {

using namespace gf;

// The record is written to a scratch folder when the scene closes; never the player's own.
class ScratchFolder {
  public:
    ScratchFolder()
        : path_((std::filesystem::temp_directory_path() /
                 ("grillfield-bench-" + std::to_string(::getpid())))
                    .string()) {
        std::filesystem::create_directories(path_);
        Application::SetPersistentDataPath(path_);
    }
    ~ScratchFolder() {
        Application::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

  private:
    std::string path_;
};

TemplateRef SteakTemplate() {
    static const MaterialRef top = MakeMaterial("SteakTop");
    static const MaterialRef side = MakeMaterial("SteakSide");
    static const MaterialRef outline = MakeMaterial("Outline");
    return MakeTemplate("Steak", [](GameObject& root) {
        auto* crop = root.AddComponent<Steak>();
        GameObject* mesh = CreateGameObject("Mesh", &root.transform());
        mesh->AddComponent<SkinnedMeshRenderer>()->SetSharedMaterials({top, side, side, outline});
        crop->_meshHolder = mesh;
        crop->_outline = root.AddComponent<Outline>();
    });
}

void BM_FrameOfGrowingCrops(benchmark::State& state) {
    ScratchFolder folder;
    const int count = static_cast<int>(state.range(0));
    {
        Scene scene;
        auto services = MakeTemplate("Services", [](GameObject& root) {
            root.AddComponent<GameController>()->autoStart = false;
            root.AddComponent<TimeController>();
            // Planting sounds and haptics are not what is measured.
            root.AddComponent<SoundController>()->mute = true;
            root.AddComponent<HapticFeedbackController>()->mute = true;
        });
        scene.Instantiate(*services);
        scene.Step(1.0f / 60.0f);

        TemplateRef steak = SteakTemplate();
        const int side = 50;
        for (int i = 0; i < count; ++i) {
            Coord cell(i / side, i % side);
            auto* crop = scene.Instantiate(*steak)->GetComponent<ItemObject>();
            // Long growing times, so nobody ripens during the run.
            crop->InitializeAndStartGrowing(1.0e6f, 5, cell, 0);
            crop->AddUsedCells(cell);
        }
        scene.Step(1.0f / 60.0f);  // every crop has started
        scene.Step(1.0f / 60.0f);

        for (auto _ : state) scene.Step(1.0f / 60.0f);

        state.counters["per_crop"] = benchmark::Counter(
            count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        auto* data = GameController::Instance()->GetGameData();
        state.counters["entries"] = static_cast<double>(data->ItemObjects->Count());
        // Leaving the scene saves the record; that is a save point, not a frame.
        GameController::Instance()->autoSave = false;
    }
}
BENCHMARK(BM_FrameOfGrowingCrops)->Arg(2500)->Unit(benchmark::kMicrosecond);

}  // namespace
