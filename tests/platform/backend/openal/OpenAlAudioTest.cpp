#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/backend/openal/OpenAlAudio.h"
#include "platform/log.h"
#include "support/TempDataFolder.h"

namespace gf::gl {
namespace {

// A two-second mono tone, long enough to be sounding still when the test looks.
void WriteTone(const std::string& path) {
    const std::uint32_t rate = 22050, count = rate * 2;
    std::vector<std::uint8_t> b;
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(36 + count * 2, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(count * 2, 4);
    for (std::uint32_t i = 0; i < count; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))), 2);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class OpenAlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // OpenAL Soft's null device mixes to nowhere but keeps every source's state.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string error;
        audio_ = OpenAlAudio::Open(folder_.path(), error);
        if (!audio_) GTEST_SKIP() << "no OpenAL device: " << error;
        source_.clip = AudioClip("tone", 2);
    }

    TempDataFolder folder_;
    std::shared_ptr<OpenAlAudio> audio_;
    AudioSource source_;
};

// The web page writes the sounds in after the first frame: a clip asked for before it is there
// must play once it has come, and its absence is said once.
TEST_F(OpenAlAudioTest, AClipThatArrivesLatePlaysFromThenOn) {
    ScopedLogCapture log;
    audio_->Play(source_);
    audio_->Play(source_);
    EXPECT_FALSE(audio_->IsSounding(source_));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    WriteTone(folder_.File("tone.wav"));
    audio_->Play(source_);
    EXPECT_TRUE(audio_->IsSounding(source_));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A clip that is there but cannot be read is given up on: reported once, never played, even
// when it is mended behind the game's back.
TEST_F(OpenAlAudioTest, ABrokenClipIsReportedOnceAndGivenUp) {
    ScopedLogCapture log;
    std::ofstream(folder_.File("tone.wav")) << "not a wave file";
    audio_->Play(source_);
    WriteTone(folder_.File("tone.wav"));
    audio_->Play(source_);
    EXPECT_FALSE(audio_->IsSounding(source_));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace gf::gl
