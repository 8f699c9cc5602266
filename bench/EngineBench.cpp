// A frame of many objects whose components override Update: the cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

class Spinner : public gf::Component {
  public:
    void Update() override { angle += gf::Time::deltaTime(); }
    float angle = 0;
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    gf::Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) scene.CreateGameObject("Spinner")->AddComponent<Spinner>();
    scene.Step(1.0f / 60.0f);  // everything has started
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
    }
    // Seconds per component per frame (shown with an SI prefix, e.g. "12n" = 12 ns).
    state.counters["per_component"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
