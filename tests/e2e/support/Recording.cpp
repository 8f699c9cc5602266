/*
 * Reads a WAV file into mono float samples and finds sounds in them. Load walks the file's chunks,
 * taking the format from one and the samples from another. Onsets turns the samples into start
 * times, and Match compares a clip with the recording around such a time. Both count in samples
 * inside and take seconds from the caller, converting with the rate that Load stored.
 */
#include "support/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace e2e {

namespace {
std::uint32_t U32(const unsigned char* p) {
    // The top byte is widened first, because as an int it could be shifted into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

Recording Recording::Load(const std::string& path) {
    Recording r;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4))
        return r;
    int channels = 0, bits = 0, rate = 0;
    bool isFloat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::size_t size = U32(&b[at + 4]), body = at + 8;
        // The wave backend may leave the data chunk's size unwritten until it closes.
        if (!std::memcmp(&b[at], "data", 4)) size = std::min(size, b.size() - body);
        // A chunk that claims more bytes than remain ends the load with an empty recording. The
        // subtraction cannot wrap, since the loop condition keeps body within the file.
        if (size > b.size() - body) return r;
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
            int tag = U16(&b[body]);
            channels = U16(&b[body + 2]);
            rate = static_cast<int>(U32(&b[body + 4]));
            bits = U16(&b[body + 14]);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first word.
            if (tag == 0xFFFE && size >= 26) tag = U16(&b[body + 24]);
            isFloat = tag == 3;
            if (tag != 1 && tag != 3) return r;
        } else if (!std::memcmp(&b[at], "data", 4) && channels > 0) {
            int width = bits / 8;
            // Checked before the division below, so width is 2 or 4 there and never 0.
            if (!((bits == 16 && !isFloat) || (bits == 32 && isFloat))) return r;
            std::size_t frames = size / static_cast<std::size_t>(width * channels);
            r.samples_.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* p = &b[body + (f * channels + c) * width];
                    if (isFloat) {
                        float v;
                        std::uint32_t u = U32(p);
                        std::memcpy(&v, &u, 4);
                        sum += v;
                    } else {
                        // The cast to a signed type brings the sign back: the word 0xC000 becomes
                        // -16384, which scales to -0.5.
                        sum += static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
                    }
                }
                r.samples_[f] = sum / static_cast<float>(channels);
            }
            r.rate_ = rate;
            return r;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a body of 5
        // bytes at 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return r;
}

std::vector<double> Recording::Onsets(float threshold, double gap) const {
    std::vector<double> out;
    const double gapSamples = gap * rate_;
    // Far enough back that a loud sample at index 0 counts as an onset: with a gap of 6615 samples
    // this is -6616, and 0 - (-6616) exceeds the gap.
    double lastLoud = -gapSamples - 1;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        if (std::fabs(samples_[i]) <= threshold) continue;
        const double at = static_cast<double>(i);
        if (at - lastLoud > gapSamples) out.push_back(at / rate_);
        // Moved on by every loud sample, not just by onsets, so a long sound, or one dipping
        // briefly through zero, is reported once.
        lastLoud = at;
    }
    return out;
}

double Recording::Match(const Recording& clip, double at, double window) const {
    if (clip.rate_ != rate_ || clip.samples_.empty()) return -1;
    const auto& c = clip.samples_;
    double clipEnergy = 0;
    for (float v : c) clipEnergy += static_cast<double>(v) * v;
    // Tries every start in the window: 0.02 s at 22050 Hz is about 441 samples either side.
    // Dividing by both energies makes the score independent of volume.
    long from = std::max(0L, static_cast<long>((at - window) * rate_));
    long to = static_cast<long>((at + window) * rate_);
    double best = -1;
    for (long start = from; start <= to; ++start) {
        // Later starts would reach still further past the end. If no start fits, the result stays
        // -1.
        if (static_cast<std::size_t>(start) + c.size() > samples_.size()) break;
        double dot = 0, energy = 0;
        for (std::size_t k = 0; k < c.size(); ++k) {
            double v = samples_[static_cast<std::size_t>(start) + k];
            dot += v * c[k];
            energy += v * v;
        }
        if (energy > 0 && clipEnergy > 0)
            best = std::max(best, dot / std::sqrt(energy * clipEnergy));
    }
    return best;
}

}  // namespace e2e
