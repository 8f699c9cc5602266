// Audio: sound clips known by name and the audio sources on scene objects that play them.
//
// An AudioSource keeps what it was told (clip, looping, volume) and whether it plays; the
// backend only makes the sound. A one-shot counts as playing until its clip's length of real
// time has passed since Play (or until Stop); a looping source plays until Stop. Deciding
// that here rather than in the backend keeps every run, headless or not, the same.
//
// A source plays through its scene's platform (platform.h). NullAudioBackend (the default)
// plays nothing and keeps nothing; a test that reads what would have been heard hands its scene
// a recording one, which keeps the most recent plays and stops. The window and web builds hand
// theirs the OpenAL backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/record.h"

namespace gf {

// A sound asset. The name is how the content and the backends know it; an empty name means
// "no clip" (an unset field on a component).
struct AudioClip {
    std::string name;
    float length = 1;  // seconds of real time a one-shot takes

    AudioClip() = default;
    AudioClip(std::string clipName, float seconds = 1)
        : name(std::move(clipName)), length(seconds) {}
    bool IsSet() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

class AudioSource : public Component {
  public:
    static constexpr const char* kTypeName = "AudioSource";

    // The engine's default settings for a new source.
    AudioClip clip;
    bool loop = false;
    float volume = 1;

    // Starts the clip from its beginning (again, when it was playing). A source without a clip
    // logs an error and stays silent.
    void Play();
    void Stop();
    // A playing source is heard at the new volume at once; an idle one keeps it for its next Play.
    void SetVolume(float value);
    bool isPlaying() const;

    void OnDestroy() override;

  private:
    bool playing_ = false;
    double startedAt_ = 0;  // unscaled scene time of the last Play
};

// Every audio source on `root` and its descendants whose objects are active, in scene order
// (depth first, each object's own sources before its children's).
std::vector<AudioSource*> CollectAudioSources(const GameObject& root);

enum class AudioCallKind : std::int32_t { Play, Stop, Volume };

// One call as the null backend saw it.
struct AudioCall {
    AudioCallKind kind;
    std::string objectName;  // the source's scene object
    std::string clipName;
    bool loop = false;
    float volume = 1;
    double time = 0;  // unscaled scene time of the call
    bool operator==(const AudioCall&) const = default;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioSource& source) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    // A playing source's volume changed.
    virtual void Volume(const AudioSource& source) = 0;
};

class NullAudioBackend : public AudioBackend {
  public:
    // How many calls a recording backend keeps: far more than any test reads.
    static constexpr std::size_t kRecorded = 4096;

    // Keeps the last `keep` calls; 0 keeps none.
    explicit NullAudioBackend(std::size_t keep = 0) : record_(keep) {}

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Volume(const AudioSource& source) override;

    const std::vector<AudioCall>& calls() const { return record_.calls(); }
    // The clip names played, in order.
    std::vector<std::string> PlayedClips() const;
    int Count(AudioCallKind kind) const;
    void Clear() { record_.Clear(); }

  private:
    CallRecord<AudioCall> record_;
};

}  // namespace gf
