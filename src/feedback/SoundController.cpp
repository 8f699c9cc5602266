/*
 * Plays one-shots and loops on a shared pool of audio sources, and keeps the mute switch in the
 * game data. A one-shot passes the mute and per-frame checks when it is asked for, waits out its
 * delay in a coroutine, and only then takes a source. A loop takes its source at once and skips
 * those checks. Both get it from GetAudioSource, which prefers an idle source, then cuts a
 * one-shot if the pool is full, and otherwise adds a source.
 */
#include "feedback/SoundController.h"

#include <algorithm>

#include "core/GameController.h"

namespace gf {

void SoundController::Awake() {
    Singleton::Awake();
    // The order collected here matters later: it decides which idle source is picked and which
    // one-shot is cut first.
    AudioSources.clear();
    for (AudioSource* source : CollectAudioSources(gameObject())) AudioSources.emplace_back(source);
}

void SoundController::Start() {
    gameController = GameController::Request();
    GameData* data = gameController ? gameController->GetGameData() : nullptr;
    // Takes up the choice that MuteAudio stored; without a controller or data the mute field keeps
    // its own value.
    if (data && data->audioMuted) {
        mute = true;
        StopAllAudioSource();
    }
}

void SoundController::PlayAudio(AudioClip clip, float setDelay, float volume) {
    // Mute is tested first, so requests made while muted do not use up the frame's allowance.
    if (mute || AskedTooOften(clip, setDelay)) return;
    StartCoroutine(PlayAudioAfter(std::move(clip), setDelay, volume));
}

bool SoundController::AskedTooOften(const AudioClip& clip, float setDelay) {
    const long long frame = scene().frameCount();
    if (askedFrame_ != frame) {
        askedFrame_ = frame;
        asked_.clear();
    }
    // Delays are compared exactly, so the same clip with another delay has its own count. With a
    // limit of 8, the eighth request raises the count to 8 and passes; the ninth makes it 9 and is
    // refused.
    for (Asked& a : asked_)
        if (a.clip == clip.name && a.delay == setDelay) return ++a.times > mostSameSoundsPerFrame;
    asked_.push_back(Asked{clip.name, setDelay, 1});
    return false;
}

Routine SoundController::PlayAudioAfter(AudioClip clip, float setDelay, float volume) {
    co_await WaitSeconds{setDelay};
    // The source is picked when the sound is due, so a delayed sound does not hold one idle.
    AudioSource* source = GetAudioSource();
    source->clip = std::move(clip);
    source->loop = false;
    source->volume = volume;
    source->Play();
}

AudioSource* SoundController::PlayLoopAudio(AudioClip clip, float /*setDelay*/, float volume) {
    AudioSource* source = GetAudioSource();
    source->clip = std::move(clip);
    source->loop = true;
    source->volume = volume;
    source->Play();
    return source;
}

void SoundController::MuteAudio() {
    mute = !mute;
    if (gameController) {
        if (GameData* data = gameController->GetGameData()) data->audioMuted = mute;
    } else {
        Log::Error("SoundController: no game controller to keep the sound switch in.");
    }
    if (!mute) StopAllAudioSource();
}

void SoundController::StopAllAudioSource() {
    for (auto& source : AudioSources)
        if (source) source->Stop();
}

AudioSource* SoundController::GetAudioSource() {
    AudioSource* chosen = nullptr;
    if (muteInDebug) {
        // The last idle source is the one the full scan below would settle in: from the back,
        // the first idle one ends the search.
        for (auto it = AudioSources.rbegin(); it != AudioSources.rend(); ++it)
            if (AudioSource* source = it->get(); source && !source->isPlaying()) return source;
    } else {
        for (auto& ref : AudioSources) {
            AudioSource* source = ref.get();
            if (!source) continue;  // destroyed with its object; it can never play again
            if (source->isPlaying()) {
                Log::Info(source->gameObject().name + " is playing. Continuing...");
            } else {
                Log::Info(source->gameObject().name + " is available. Settling in.");
                chosen = source;
            }
        }
        if (chosen) return chosen;
    }
    // Reached only when no source is idle. Destroyed entries still count towards the size. If
    // every entry is looping or destroyed, the loop finds nothing and a source is added even at
    // the limit.
    if (static_cast<int>(AudioSources.size()) >= std::max(1, maxSources)) {
        for (std::size_t tried = 0; tried < AudioSources.size(); ++tried) {
            const std::size_t at = (nextCut_ + tried) % AudioSources.size();
            AudioSource* source = AudioSources[at].get();
            if (!source || source->loop) continue;
            // May equal the pool size; the modulo above wraps it, so after cutting entry 63 of 64
            // the next search starts at 0.
            nextCut_ = at + 1;
            source->Stop();
            return source;
        }
    }

    if (!muteInDebug) Log::Info("There are no available Audio Sources. Creating a new one...");
    GameObject* go = scene().CreateGameObject("New Audio Source", &transform());
    go->transform().SetLocalPosition({0, 0, 0});
    AudioSource* source = go->AddComponent<AudioSource>();
    AudioSources.emplace_back(source);
    return source;
}

}  // namespace gf
