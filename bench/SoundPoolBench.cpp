// The sound pool's cost per play: the scan over every pooled source, against the pool's size.
// A harvest burst plays one pop per crop, so this runs many times in a busy frame.
#include <benchmark/benchmark.h>

#include <string>

#include "feedback/SoundController.h"
#include "platform/audio.h"
#include "platform/platform.h"

namespace gf {
namespace {

// A pool of `size` sources of which all but the first are busy with a long loop, so the scan
// walks the whole list and the choice is the first source (the worst order for "last idle").
void BM_PickAndPlayFromPool(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Platform platform;
    auto audio = std::make_shared<NullAudioBackend>(NullAudioBackend::kRecorded);
    platform.audio = audio;
    Scene scene(platform);
    auto tmpl = MakeTemplate("Sound", [size](GameObject& root) {
        root.AddComponent<SoundController>();
        for (int i = 0; i < size; ++i)
            CreateGameObject("Source " + std::to_string(i), &root.transform())
                ->AddComponent<AudioSource>();
    });
    auto* sound = scene.Instantiate(*tmpl)->GetComponent<SoundController>();
    for (int i = 1; i < size; ++i) {
        AudioSource* s = sound->AudioSources[static_cast<std::size_t>(i)].get();
        s->clip = AudioClip("hum");
        s->loop = true;
        s->Play();
    }
    const AudioClip pop("pop", 0.5f);
    for (auto _ : state) {
        AudioSource* s = sound->PlayLoopAudio(pop, 0, 1);
        benchmark::DoNotOptimize(s);
        s->Stop();
        audio->Clear();
    }
    state.SetItemsProcessed(state.iterations());
    if (sound->AudioSources.size() != static_cast<std::size_t>(size))
        state.SkipWithError("the pool grew: a source was busy that should not be");
}
BENCHMARK(BM_PickAndPlayFromPool)->Arg(4)->Arg(16)->Arg(64);

}  // namespace
}  // namespace gf
