// A WAV file as samples, for the sound test: the clips the game ships and what OpenAL Soft's
// wave-file backend recorded of a run.
#pragma once

#include <string>
#include <vector>

namespace e2e {

class Recording {
  public:
    // 16-bit PCM or 32-bit float, any channel count (mixed down to one); empty when the file
    // is missing or in another format.
    static Recording Load(const std::string& path);

    int rate() const { return rate_; }
    const std::vector<float>& samples() const { return samples_; }
    double seconds() const { return rate_ ? static_cast<double>(samples_.size()) / rate_ : 0; }

    // The starts (in seconds) of the sounds in the recording: where the level rises above
    // `threshold` after at least `gap` seconds below it.
    std::vector<double> Onsets(float threshold, double gap) const;
    // How well `clip` matches the recording at about `at` seconds: the best normalised
    // correlation (-1..1) within `window` seconds either side. Both must share a rate.
    double Match(const Recording& clip, double at, double window) const;

  private:
    int rate_ = 0;
    std::vector<float> samples_;
};

}  // namespace e2e
