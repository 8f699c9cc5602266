#include "platform/audio.h"

#include <algorithm>

namespace gf {

namespace {
std::shared_ptr<AudioBackend>& BackendSlot() {
    static std::shared_ptr<AudioBackend> slot = std::make_shared<NullAudioBackend>();
    return slot;
}

double Now() {
    Scene* s = Scene::Current();
    return s ? s->unscaledTime() : 0.0;
}
}  // namespace

void AudioSource::Play() {
    if (!clip.IsSet()) {
        Log::Error("AudioSource on " + gameObject().name + " has no clip to play.");
        return;
    }
    playing_ = true;
    startedAt_ = Now();
    Audio::Backend().Play(*this);
}

void AudioSource::Stop() {
    if (!isPlaying()) {
        playing_ = false;
        return;
    }
    playing_ = false;
    Audio::Backend().Stop(*this);
}

void AudioSource::SetVolume(float value) {
    volume = value;
    if (isPlaying()) Audio::Backend().Volume(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    return Now() - startedAt_ < static_cast<double>(clip.length);
}

void AudioSource::OnDestroy() {
    if (isPlaying()) Stop();
}

std::vector<AudioSource*> CollectAudioSources(const GameObject& root) {
    if (!root.activeInHierarchy()) return {};
    return root.GetComponentsInChildren<AudioSource>(false);
}

void NullAudioBackend::Play(const AudioSource& source) {
    record_.Add({AudioCallKind::Play, source.gameObject().name, source.clip.name, source.loop,
                 source.volume, Now()});
}

void NullAudioBackend::Stop(const AudioSource& source) {
    record_.Add({AudioCallKind::Stop, source.gameObject().name, source.clip.name, source.loop,
                 source.volume, Now()});
}

void NullAudioBackend::Volume(const AudioSource& source) {
    record_.Add({AudioCallKind::Volume, source.gameObject().name, source.clip.name, source.loop,
                 source.volume, Now()});
}

std::vector<std::string> NullAudioBackend::PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& c : calls())
        if (c.kind == AudioCallKind::Play) out.push_back(c.clipName);
    return out;
}

int NullAudioBackend::Count(AudioCallKind kind) const {
    return static_cast<int>(std::count_if(calls().begin(), calls().end(),
                                          [kind](const AudioCall& c) { return c.kind == kind; }));
}

std::shared_ptr<AudioBackend> Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    auto previous = BackendSlot();
    BackendSlot() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
    return previous;
}

AudioBackend& Audio::Backend() {
    return *BackendSlot();
}

ScopedNullAudio::ScopedNullAudio()
    : backend_(std::make_shared<NullAudioBackend>(NullAudioBackend::kRecorded)),
      previous_(Audio::SetBackend(backend_)) {}

ScopedNullAudio::~ScopedNullAudio() {
    Audio::SetBackend(previous_);
}

}  // namespace gf
