// A PCM WAV file as OpenAL takes it: 8- or 16-bit samples, one or two channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gf::gl {

struct WavFile {
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
    std::vector<std::uint8_t> data;  // the samples as stored

    // Reads `path`; false with `error` set when it is not a WAV file we can play. Every size
    // in the file is checked against what is really there.
    static bool Read(const std::string& path, WavFile& out, std::string& error);
    static bool Parse(const std::vector<std::uint8_t>& bytes, WavFile& out, std::string& error);
};

}  // namespace gf::gl
