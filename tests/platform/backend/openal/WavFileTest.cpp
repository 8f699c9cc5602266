/*
 * Checks the WAV parser against files assembled in memory, and the shipped sounds against limits
 * on format, length and loudness. The small byte writers feed Wav, which turns a WavLayout into a
 * whole file. A test starts from the valid default layout and changes the fields it cares about,
 * so a refusal can be traced to that one change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/openal/WavFile.h"

namespace gf::gl {
namespace {

// Lowest byte first, as RIFF stores numbers: 22050 is 0x5622 and becomes 22 56 00 00.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so the string must hold at least four.
void Tag(std::vector<std::uint8_t>& b, const char* four) {
    b.insert(b.end(), four, four + 4);
}

struct WavLayout {
    std::uint16_t format = 1, channels = 1, bits = 16;
    std::uint32_t rate = 22050;
    std::vector<std::uint8_t> samples = {1, 2, 3, 4};
    bool dataFirst = false;
    // Added only to the size written in the data chunk; the RIFF size still tells the true length.
    std::uint32_t dataSizeExtra = 0;  // claims more samples than there are
};

// Each chunk is built apart so that dataFirst can swap them without touching their contents.
std::vector<std::uint8_t> Wav(const WavLayout& s) {
    std::vector<std::uint8_t> fmt, data, out;
    Tag(fmt, "fmt ");
    Put32(fmt, 16);
    Put16(fmt, s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    // Bytes a second, then bytes a frame. Multiplying before dividing by 8 keeps it whole: 44100 *
    // 2 * 8 / 8 = 88200, with 2 bytes a frame.
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, static_cast<std::uint16_t>(s.channels * s.bits / 8));
    Put16(fmt, s.bits);
    Tag(data, "data");
    Put32(data, static_cast<std::uint32_t>(s.samples.size()) + s.dataSizeExtra);
    data.insert(data.end(), s.samples.begin(), s.samples.end());
    Tag(out, "RIFF");
    // Counts everything after this field: 4 for the WAVE tag, 24 for the format chunk and 12 for
    // the default data chunk make 40, in a file of 48 bytes.
    Put32(out, static_cast<std::uint32_t>(4 + fmt.size() + data.size()));
    Tag(out, "WAVE");
    const auto& first = s.dataFirst ? data : fmt;
    const auto& second = s.dataFirst ? fmt : data;
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

TEST(WavFileTest, ReadsPcmFormatAndSamples) {
    WavLayout layout;
    layout.channels = 2;
    layout.bits = 8;
    layout.rate = 44100;
    WavFile wav;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(Wav(layout), wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.bitsPerSample, 8);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.data, layout.samples);
}

TEST(WavFileTest, RefusesWhatOpenAlCannotPlayOrTheFileDoesNotHold) {
    struct Case {
        const char* what;
        WavLayout layout;
        const char* error;
    };
    WavLayout compressed, wide, many, early, overlong;
    compressed.format = 3;
    wide.bits = 24;
    many.channels = 6;
    early.dataFirst = true;
    overlong.dataSizeExtra = 1000;
    const Case cases[] = {
        {"float samples", compressed, "only uncompressed PCM is supported"},
        {"24-bit samples", wide, "needs 8- or 16-bit samples in one or two channels"},
        {"six channels", many, "needs 8- or 16-bit samples in one or two channels"},
        {"samples before the format", early, "the samples come before their format"},
        {"a size past the end", overlong, "a chunk runs past the end of the file"},
    };
    // The messages are compared word for word, so rewording one in the parser means changing it
    // here too.
    for (const Case& c : cases) {
        WavFile wav;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(Wav(c.layout), wav, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    WavFile wav;
    std::string error;
    // A proper RIFF header of another kind: the form type alone must be enough to refuse it.
    EXPECT_FALSE(WavFile::Parse({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, wav, error));
    EXPECT_EQ(error, "not a RIFF WAVE file");
}

TEST(WavFileTest, TheShippedClipsAreShortMonoSounds) {
    for (const char* name : {"pop", "dirt"}) {
        WavFile wav;
        std::string error;
        ASSERT_TRUE(WavFile::Read(
            std::string(GRILLFIELD_SOURCE_DIR "/content/sounds/") + name + ".wav", wav, error))
            << error;
        EXPECT_EQ(wav.channels, 1) << name;
        EXPECT_EQ(wav.bitsPerSample, 16) << name;
        // Halved because a mono 16-bit sample takes two bytes: at 22050 a second, 11025 bytes last
        // 0.25 seconds.
        double seconds = static_cast<double>(wav.data.size()) / 2 / wav.sampleRate;
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 0.5) << name;
        int loudest = 0;
        // Joins the low and high bytes, then narrows to 16 bits to bring back the sign: 0x00, 0xE0
        // gives 57344, which becomes -8192 and counts as 8192. Widening to int before abs lets
        // -32768 have a positive counterpart, and the i + 1 bound ignores an odd last byte.
        for (std::size_t i = 0; i + 1 < wav.data.size(); i += 2)
            loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(
                                            wav.data[i] | (wav.data[i + 1] << 8)))));
        EXPECT_GT(loudest, 8000) << name << " is nearly silent";
    }
}

}  // namespace
}  // namespace gf::gl
