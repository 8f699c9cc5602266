// Haptics: the device's vibration as a few preset patterns, a constant vibration, and a stop.
//
// Game code calls the Haptics front with its scene's backend (`scene().platform().haptics`).
// NullHapticsBackend (the default) vibrates nothing and keeps nothing; a test that checks the
// spacing of what would have been felt hands its scene a recording one, which keeps the most
// recent calls with the time of the scene made last. The web build hands its scene the
// browser's vibration.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/record.h"

namespace gf {

enum class HapticPreset : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

std::string_view HapticPresetName(HapticPreset preset);  // "Selection", "LightImpact", ...

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual void PlayPreset(HapticPreset preset) = 0;
    // amplitude and frequency in [0, 1], duration in seconds.
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
    virtual void Stop() = 0;
};

enum class HapticCallKind : std::int32_t { Preset, Constant, Stop };

struct HapticCall {
    HapticCallKind kind;
    HapticPreset preset = HapticPreset::Selection;     // presets only
    float amplitude = 0, frequency = 0, duration = 0;  // constant vibration only
    double time = 0;                                   // game time of the call
    bool operator==(const HapticCall&) const = default;
};

class NullHapticsBackend : public HapticsBackend {
  public:
    // How many calls a recording backend keeps: far more than any test reads.
    static constexpr std::size_t kRecorded = 4096;

    // Keeps the last `keep` calls; 0 keeps none.
    explicit NullHapticsBackend(std::size_t keep = 0) : record_(keep) {}

    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void Stop() override;

    const std::vector<HapticCall>& calls() const { return record_.calls(); }
    int Count(HapticCallKind kind) const;
    std::vector<HapticPreset> Presets() const;  // the presets played, in order
    void Clear() { record_.Clear(); }

  private:
    CallRecord<HapticCall> record_;
};

// What every backend is handed goes through here: values a device would refuse never reach it.
class Haptics {
  public:
    static void PlayPreset(HapticsBackend& backend, HapticPreset preset);
    static void PlayConstant(HapticsBackend& backend, float amplitude, float frequency,
                             float duration);
    static void Stop(HapticsBackend& backend);
};

}  // namespace gf
