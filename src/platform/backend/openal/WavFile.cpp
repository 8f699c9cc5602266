/*
 * Loads a whole WAV file into memory and walks its chunks until it has a format and the samples.
 * Read does the file access and puts the path in front of Parse's errors; Parse works on bytes
 * alone. On failure `out` may already hold some format fields.
 */
#include "platform/backend/openal/WavFile.h"

#include <fstream>
#include <iterator>

namespace gf::gl {

namespace {
std::uint32_t U32(const std::uint8_t* p) {
    // Little-endian whatever the host: 52 49 46 46 (hex) gives 0x46464952. The top byte is widened
    // to unsigned first, as shifting 0x80 or more by 24 would overflow an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

bool WavFile::Read(const std::string& path, WavFile& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!Parse(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool WavFile::Parse(const std::vector<std::uint8_t>& bytes, WavFile& out, std::string& error) {
    // The length is tested first, so the reads at 0 and 8 stay within the bytes.
    if (bytes.size() < 12 || U32(&bytes[0]) != 0x46464952u /* RIFF */ ||
        U32(&bytes[8]) != 0x45564157u /* WAVE */) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t id = U32(&bytes[at]);
        std::size_t size = U32(&bytes[at + 4]);
        std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, while
        // body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (id == 0x20746d66u /* "fmt " */) {
            // Sixteen bytes reach the end of the last field read, bitsPerSample at offset 14.
            if (size < 16 || U16(&bytes[body]) != 1) {
                error = "only uncompressed PCM is supported";
                return false;
            }
            out.channels = U16(&bytes[body + 2]);
            // A rate of 2^31 or more turns negative here and is refused below.
            out.sampleRate = static_cast<int>(U32(&bytes[body + 4]));
            out.bitsPerSample = U16(&bytes[body + 14]);
            if ((out.channels != 1 && out.channels != 2) ||
                (out.bitsPerSample != 8 && out.bitsPerSample != 16) || out.sampleRate <= 0) {
                error = "needs 8- or 16-bit samples in one or two channels";
                return false;
            }
            haveFormat = true;
        } else if (id == 0x61746164u /* "data" */) {
            if (!haveFormat) {
                error = "the samples come before their format";
                return false;
            }
            out.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                            bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
            // The first data chunk ends the walk, even an empty one.
            return true;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    error = "no samples in the file";
    return false;
}

}  // namespace gf::gl
