// SoundController: every sound of the game goes through here, played on a pool of audio
// sources under the controller that grows when all of them are busy and never shrinks, up to
// maxSources: past that a busy one-shot is cut short for the new sound (the pool taken in turn),
// so a harvest of thousands of crops at once does not make thousands of sources. Within one
// frame a sound is asked for at most mostSameSoundsPerFrame times with the same delay: more
// pops of one frame only sound louder, and each would cost a routine and a source.
//
// Pooled sources are interchangeable: each play sets clip, looping and volume anew. The pool's
// scan picks the *last* idle source, not the first; keep that, the sources placed under the
// controller in the scene are authored with it in mind.
#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/audio.h"

namespace gf {

class GameController;

class SoundController : public Singleton<SoundController> {
  public:
    static constexpr const char* kTypeName = "SoundController";

  private:
    std::size_t nextCut_ = 0;  // where the search for a one-shot to cut short starts

  public:
    std::vector<Ref<AudioSource>> AudioSources;
    Ref<GameController> gameController;
    bool mute = false;
    bool muteInDebug = true;  // keeps the pool's chatter out of the log
    int maxSources = 64;      // the pool grows no further; looping sources are never cut
    int mostSameSoundsPerFrame = 8;
    AudioClip pop;     // a crop is harvested
    AudioClip dirt;    // a crop is planted
    AudioClip select;  // a cut is picked in the catalogue
    AudioClip buy;     // a plot or an upgrade tier is bought
    AudioClip coins;   // a harvest's money reaches the counter
    AudioClip ready;   // a crop has cooked
    AudioClip refuse;  // a tap the money does not reach

    void Awake() override;
    void Start() override;

    // One-shot of `clip` after `setDelay` seconds of game time; refused while muted.
    void PlayAudio(AudioClip clip, float setDelay, float volume);
    // Starts `clip` looping at once, muted or not (the delay is not applied); the caller stops it
    // through the returned source.
    AudioSource* PlayLoopAudio(AudioClip clip, float setDelay, float volume);
    void MuteAudio();
    // Every pooled source stops, loops included (the level controller calls it as each level
    // is loaded, so a level starts in silence).
    void StopAllAudioSource();

  private:
    struct Asked {
        std::string clip;
        float delay;
        int times;
    };
    long long askedFrame_ = -1;
    std::vector<Asked> asked_;  // the one-shots asked for this frame

    bool AskedTooOften(const AudioClip& clip, float setDelay);
    AudioSource* GetAudioSource();
    Routine PlayAudioAfter(AudioClip clip, float setDelay, float volume);
};

}  // namespace gf
