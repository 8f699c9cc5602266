/*
 * Turns play requests into OpenAL sources, here called voices, drawn from a fixed pool made once
 * in Open. Play resolves the clip name to a cached buffer, keeps the source's own voice or asks
 * VoiceFor for one, then restarts that voice and records it in playing_, where Stop, Volume and
 * IsSounding look it up. Zero means "none" for buffers and voices alike, and Play gives up quietly
 * on either. The al calls need the context that Open makes current and the destructor releases.
 */
#include "platform/backend/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/backend/openal/WavFile.h"
#include "platform/log.h"

namespace gf::gl {

namespace {
// More than the game ever plays at once; a sixteenth sound takes the oldest voice.
constexpr int kVoices = 16;

// OpenAL Soft and ALSA each report a missing device on stderr in lines of their own; while the
// device is looked for they are kept quiet, and the game says it once in its own log.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        // When /dev/null cannot be opened, stderr simply stays as it was. Once dup2 has run,
        // descriptor 2 refers to it by itself, so the extra descriptor can be closed.
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // Flushed while still redirected, so that buffered text does not come out on the restored
        // stderr.
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, 2);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};
}  // namespace

std::shared_ptr<OpenAlAudio> OpenAlAudio::Open(const std::string& soundsDir, std::string& error) {
    ALCdevice* device = nullptr;
    {
        // The block ends the silence right after the lookup, before anything else has to report.
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        error = "no audio device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio device gave no context";
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not call. From here on the
    // destructor owns the device and context; the failures above release them by hand.
    std::shared_ptr<OpenAlAudio> audio(new OpenAlAudio());
    audio->device_ = device;
    audio->context_ = context;
    audio->soundsDir_ = soundsDir;
    audio->voices_.resize(kVoices);
    alGenSources(kVoices, audio->voices_.data());
    alListenerf(AL_GAIN, kMasterGain);
    return audio;
}

OpenAlAudio::~OpenAlAudio() {
    // Order matters: OpenAL refuses to delete a buffer still attached to a source, so the sources
    // go first, and the context is made non-current before it is destroyed.
    alSourceStopv(static_cast<ALsizei>(voices_.size()), voices_.data());
    alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    for (auto& [name, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudio::Buffer(const std::string& clip) {
    auto it = buffers_.find(clip);
    if (it != buffers_.end()) return it->second;
    unsigned buffer = 0;
    WavFile wav;
    std::string error;
    if (WavFile::Read(soundsDir_ + "/" + clip + ".wav", wav, error)) {
        // WavFile::Read accepts only one or two channels of 8 or 16 bits, so these four formats
        // cover every file that gets here.
        ALenum format = wav.channels == 1
                            ? (wav.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                            : (wav.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
        alGenBuffers(1, &buffer);
        alBufferData(buffer, format, wav.data.data(), static_cast<ALsizei>(wav.data.size()),
                     wav.sampleRate);
    } else {
        if (reported_.insert(clip).second)
            Log::Error("The sound \"" + clip + "\" cannot be played: " + error);
        // A clip that is not there yet is asked for again at its next play: the web page
        // writes the sounds in after the first frame. A broken one is given up on.
        struct stat info {};
        if (stat((soundsDir_ + "/" + clip + ".wav").c_str(), &info) != 0) return 0;
    }
    // A file that exists but failed to parse is stored as 0, so later plays return at the lookup
    // above without reading it again.
    buffers_[clip] = buffer;
    return buffer;
}

bool OpenAlAudio::IsSounding(const AudioSource& source) const {
    auto it = playing_.find(&source);
    if (it == playing_.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Takes the first voice that is not playing, whether never used or finished. With all of them busy
// it steals in rotation, nextSteal_ wrapping from index 15 back to 0, without comparing start
// times.
unsigned OpenAlAudio::FreeVoice() {
    for (unsigned voice : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) return voice;
    }
    unsigned voice = voices_[nextSteal_];
    nextSteal_ = (nextSteal_ + 1) % voices_.size();
    return voice;
}

double OpenAlAudio::Now() {
    // A steady clock, because the differences between starts must not jump when the system time is
    // changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

unsigned OpenAlAudio::VoiceFor(unsigned buffer, bool loop) {
    const double now = Now();
    if (!loop) {
        auto last = lastStartOfClip_.find(buffer);
        // A merged play leaves the recorded start alone: with starts asked for at 1.00, 1.03 and
        // 1.06 s, the second is dropped and the third sounds, being 0.06 s after the first. Loops
        // skip this test, since a dropped loop would stay silent for good.
        if (last != lastStartOfClip_.end() && now - last->second < kMergeSeconds) return 0;
    }
    unsigned oldest = 0;
    int sounding = 0;
    for (unsigned voice : voices_) {
        ALint state = AL_STOPPED, current = 0;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        alGetSourcei(voice, AL_BUFFER, &current);
        // Finished voices keep their buffer attached, so both the state and the buffer have to
        // match for a voice to count towards the clip's limit.
        if (state != AL_PLAYING || static_cast<unsigned>(current) != buffer) continue;
        ++sounding;
        if (!oldest || startedAt_[voice] < startedAt_[oldest]) oldest = voice;
    }
    lastStartOfClip_[buffer] = now;
    // With a limit of 2, a third play while both voices sound takes the one with the smaller
    // startedAt_.
    return sounding >= kVoicesPerClip ? oldest : FreeVoice();
}

void OpenAlAudio::Play(const AudioSource& source) {
    unsigned buffer = Buffer(source.clip.name);
    if (!buffer) return;
    // A source playing again restarts on its own voice, as one speaker would.
    unsigned voice = 0;
    if (auto it = playing_.find(&source); it != playing_.end()) {
        ALint current = 0;
        alGetSourcei(it->second, AL_BUFFER, &current);
        // The voice may have passed to another clip since, so it is reused only while it still
        // holds this buffer. Reuse bypasses VoiceFor, and with it the merge window and the clip
        // limit.
        if (static_cast<unsigned>(current) == buffer) voice = it->second;
    }
    if (!voice) voice = VoiceFor(buffer, source.loop);
    if (!voice) return;
    startedAt_[voice] = Now();
    // OpenAL rejects a new AL_BUFFER on a playing source, so the stop must come first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice, AL_GAIN, source.volume);
    alSourcePlay(voice);
    // Sources come and go with the objects that play them: forget the ones whose sound has ended.
    if (playing_.size() > 64)
        std::erase_if(playing_, [](const auto& entry) {
            ALint state = AL_STOPPED;
            alGetSourcei(entry.second, AL_SOURCE_STATE, &state);
            return state != AL_PLAYING;
        });
    // The address serves only as a key and is not dereferenced through the map, so an entry may
    // outlast its source.
    playing_[&source] = voice;
}

void OpenAlAudio::Stop(const AudioSource& source) {
    auto it = playing_.find(&source);
    if (it == playing_.end()) return;
    alSourceStop(it->second);
    playing_.erase(it);
}

void OpenAlAudio::Volume(const AudioSource& source) {
    if (auto it = playing_.find(&source); it != playing_.end())
        alSourcef(it->second, AL_GAIN, source.volume);
}

}  // namespace gf::gl
