// What one frame of the tween step costs with many float tweens running (the growing crops,
// outline pulses and money icons of a busy farm). Target: at most 50 ns per tween per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/tween.h"
#include "platform/tweens.h"

namespace {

void AdvanceRunningFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    gf::TweenManager tweens;
    tweens.Init(2000, 1000);
    std::vector<float> values(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[i];
        // Endless yoyo loops keep every tween running however long the benchmark takes.
        tweens.To([v] { return *v; }, [v](float f) { *v = f; }, 1.0f + i, 0.5f + 0.001f * i)
            .SetEase(static_cast<gf::Ease>(i % gf::kEaseCount))
            .SetLoops(-1, gf::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AdvanceRunningFloatTweens)->Arg(2000);

// The same load reached the way game code reaches it: through the scene's tween step, one whole
// (otherwise empty) frame per iteration, so the frame's own overhead is included.
void SceneFrameWithRunningFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    gf::Scene scene;
    gf::Tweens::Init(2000, 1000);
    std::vector<float> values(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[i];
        gf::Tweens::To([v] { return *v; }, [v](float f) { *v = f; }, 1.0f + i, 0.5f + 0.001f * i)
            .SetEase(static_cast<gf::Ease>(i % gf::kEaseCount))
            .SetLoops(-1, gf::LoopType::Yoyo);
    }
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SceneFrameWithRunningFloatTweens)->Arg(2000);

}  // namespace
