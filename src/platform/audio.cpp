/*
 * Works out whether a source is sounding from the scene's clock, without asking the backend: Play
 * notes the start, and isPlaying compares the time since then with the clip's length. Stop,
 * SetVolume and OnDestroy go by that answer before they call the backend.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/platform.h"

namespace gf {

namespace {
double Now(const AudioSource& source) {
    return source.scene().unscaledTime();
}
}  // namespace

void AudioSource::Play() {
    if (!clip.IsSet()) {
        Log::Error("AudioSource on " + gameObject().name + " has no clip to play.");
        return;
    }
    // Playing again restarts the clock: a 2 s clip played at 10 and again at 11 counts as playing
    // until 13.
    playing_ = true;
    startedAt_ = Now(*this);
    scene().platform().audio->Play(*this);
}

void AudioSource::Stop() {
    // A clip that ran out still has its flag set, so it is cleared here without a call to the
    // backend.
    if (!isPlaying()) {
        playing_ = false;
        return;
    }
    playing_ = false;
    scene().platform().audio->Stop(*this);
}

void AudioSource::SetVolume(float value) {
    volume = value;
    if (isPlaying()) scene().platform().audio->Volume(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    // A 1.5 s clip started at 10 is playing at 11.4 and over at 11.5; one of zero length never
    // counts unless it loops.
    return Now(*this) - startedAt_ < static_cast<double>(clip.length);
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
                 source.volume, Now(source)});
}

void NullAudioBackend::Stop(const AudioSource& source) {
    record_.Add({AudioCallKind::Stop, source.gameObject().name, source.clip.name, source.loop,
                 source.volume, Now(source)});
}

void NullAudioBackend::Volume(const AudioSource& source) {
    record_.Add({AudioCallKind::Volume, source.gameObject().name, source.clip.name, source.loop,
                 source.volume, Now(source)});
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

}  // namespace gf
