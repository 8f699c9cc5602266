// The audio backend of the window build: OpenAL (OpenAL Soft on Linux), clips read from
// content/sounds/NAME.wav the first time they are played (a clip not there yet is looked for
// again at its next play).
//
// Game state stays in AudioSource (audio.h); this only makes the sound, so a machine without
// a sound card plays the same game in silence.
//
// The mix keeps headroom, so many sounds at once do not clip: the whole mix plays at
// kMasterGain, one clip sounds on at most kVoicesPerClip voices (a further play takes the
// oldest of them), and plays of one clip closer together than kMergeSeconds are heard as one
// (one gesture that sets off the same clip on every frame would otherwise stack it in phase).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace gf::gl {

class OpenAlAudio : public AudioBackend {
  public:
    static constexpr float kMasterGain = 0.5f;
    static constexpr int kVoicesPerClip = 2;
    static constexpr double kMergeSeconds = 0.05;

    // Opens the default device; false with `error` set when there is none.
    static std::shared_ptr<OpenAlAudio> Open(const std::string& soundsDir, std::string& error);
    ~OpenAlAudio() override;

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Volume(const AudioSource& source) override;
    // Whether the voice `source` last played on is still sounding.
    bool IsSounding(const AudioSource& source) const;

  private:
    OpenAlAudio() = default;
    unsigned Buffer(const std::string& clip);  // 0 when the clip cannot be read
    unsigned FreeVoice();
    // The voice a new play of `buffer` goes on, or 0 when it is heard as the last one.
    unsigned VoiceFor(unsigned buffer, bool loop);
    static double Now();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string soundsDir_;
    std::map<std::string, unsigned> buffers_;
    std::set<std::string> reported_;  // clips whose failure has been logged
    std::vector<unsigned> voices_;
    std::map<unsigned, double> startedAt_;        // by voice: when its sound began
    std::map<unsigned, double> lastStartOfClip_;  // by buffer
    std::size_t nextSteal_ = 0;
    // Which voice a source last played on, so Stop silences the right one.
    std::map<const AudioSource*, unsigned> playing_;
};

}  // namespace gf::gl
