// One fixed step of the soft-body solver while a field's worth of crops drops at once.
//
// Every crop is a mesh holder as the templates build it (soft body, skinner, the crop's
// soft-body behaviour with its contact handler on the shared solver), dropped from its
// planting height onto the field. Each timed iteration is one fixed step; the crops are built
// and dropped again (untimed) once they have landed and settled, so the steps timed cover the
// fall, the impact with its contacts and the wobble, in the proportions of a real drop.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/TimeController.h"
#include "crops/ItemSoftbody.h"
#include "platform/engine.h"
#include "platform/softbody.h"

namespace {

constexpr int kStepsPerDrop = 60;  // 1.2 s: falling 1.5 units, landing, wobbling to rest

struct Field {
    std::unique_ptr<gf::Scene> scene;
    gf::SoftbodySystem* system = nullptr;
};

Field DropCrops(int crops, int lattice) {
    Field f;
    f.scene = std::make_unique<gf::Scene>();
    gf::Scene& scene = *f.scene;
    scene.CreateGameObject("Time")->AddComponent<gf::TimeController>();
    gf::GameObject* ground = scene.CreateGameObject("Field");
    ground->transform().SetPosition({0, -0.5f, 0});
    auto* box = ground->AddComponent<gf::SoftbodyCollider>();
    box->size = {40, 1, 40};
    box->Refresh();
    auto tmpl = gf::MakeTemplate("Patty", [lattice](gf::GameObject& root) {
        auto* actor = root.AddComponent<gf::SoftbodyActor>();
        actor->restPositions = gf::SoftbodyActor::BoxLattice({1, 0.4f, 1}, lattice, 2, lattice);
        actor->SetEnabled(false);
        root.AddComponent<gf::SoftbodySkinner>()->SetEnabled(false);
        auto* item = root.AddComponent<gf::ItemSoftbody>();
        item->_initialHeight = 1.5f;
        item->_initialRotation = {8, 20, -5};
        item->_sleepingDelay = 100;  // keep them all awake for the whole drop
    });
    std::vector<gf::ItemSoftbody*> items;
    for (int i = 0; i < crops; ++i) {
        gf::Vector3 cell{static_cast<float>(i % 10) * 1.5f - 7, 0.3f,
                         static_cast<float>(i / 10) * 1.5f - 4};
        items.push_back(
            scene.Instantiate(*tmpl, cell, {0, 0, 0})->GetComponent<gf::ItemSoftbody>());
    }
    scene.Step(0.02f);
    for (auto* item : items) item->Fall();
    f.system = &gf::SoftbodySystem::Of(scene);
    return f;
}

// The solver alone: the system's fixed step for all crops.
void BM_SolverStep_CropsDropping(benchmark::State& state) {
    const int crops = static_cast<int>(state.range(0));
    const int lattice = static_cast<int>(state.range(1));
    Field f = DropCrops(crops, lattice);
    int step = 0;
    for (auto _ : state) {
        if (step == kStepsPerDrop) {
            state.PauseTiming();
            f = DropCrops(crops, lattice);
            step = 0;
            state.ResumeTiming();
        }
        f.system->OnFixedStep(gf::Scene::kFixedDeltaTime);
        ++step;
    }
    state.counters["particles"] = static_cast<double>(f.system->DefaultSolver().particleCount());
}
BENCHMARK(BM_SolverStep_CropsDropping)->Args({50, 3})->Args({50, 5})->Unit(benchmark::kMicrosecond);

// A whole frame of one fixed step: the crops' pose pinning around the solver as well.
void BM_FrameWithOneFixedStep_CropsDropping(benchmark::State& state) {
    const int crops = static_cast<int>(state.range(0));
    const int lattice = static_cast<int>(state.range(1));
    Field f = DropCrops(crops, lattice);
    int step = 0;
    for (auto _ : state) {
        if (step == kStepsPerDrop) {
            state.PauseTiming();
            f = DropCrops(crops, lattice);
            step = 0;
            state.ResumeTiming();
        }
        f.scene->Step(gf::Scene::kFixedDeltaTime);
        ++step;
    }
}
BENCHMARK(BM_FrameWithOneFixedStep_CropsDropping)
    ->Args({50, 3})
    ->Args({50, 5})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
