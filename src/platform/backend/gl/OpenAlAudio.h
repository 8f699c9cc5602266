// The audio backend of the window build: OpenAL (OpenAL Soft on Linux), clips read from
// content/sounds/NAME.wav the first time they are played.
//
// Game state stays in AudioSource (audio.h); this only makes the sound, so a machine without
// a sound card plays the same game in silence.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace gf::gl {

class OpenAlAudio : public AudioBackend {
  public:
    // Opens the default device; false with `error` set when there is none.
    static std::shared_ptr<OpenAlAudio> Open(const std::string& soundsDir, std::string& error);
    ~OpenAlAudio() override;

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;

  private:
    OpenAlAudio() = default;
    unsigned Buffer(const std::string& clip);  // 0 when the clip cannot be read
    unsigned FreeVoice();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string soundsDir_;
    std::map<std::string, unsigned> buffers_;
    std::vector<unsigned> voices_;
    std::size_t nextSteal_ = 0;
    // Which voice a source last played on, so Stop silences the right one.
    std::map<const AudioSource*, unsigned> playing_;
};

}  // namespace gf::gl
