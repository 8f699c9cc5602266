// Haptics: the device's vibration as a few preset patterns, a constant vibration, and a stop.
//
// Game code calls the static Haptics front. NullHapticsBackend (the default) vibrates nothing
// and records each call, with the scene's game time, so tests can check the spacing of what
// would have been felt; phone builds install a backend for the device with Haptics::SetBackend.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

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
    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void Stop() override;

    const std::vector<HapticCall>& calls() const { return calls_; }
    int Count(HapticCallKind kind) const;
    std::vector<HapticPreset> Presets() const;  // the presets played, in order
    void Clear() { calls_.clear(); }

  private:
    std::vector<HapticCall> calls_;
};

class Haptics {
  public:
    static void PlayPreset(HapticPreset preset);
    static void PlayConstant(float amplitude, float frequency, float duration);
    static void Stop();

    // Installs a backend and returns the previous one; nullptr puts a fresh null backend back.
    static std::shared_ptr<HapticsBackend> SetBackend(std::shared_ptr<HapticsBackend> backend);
    static HapticsBackend& Backend();
};

// Routes haptics into a fresh null backend while it lives, then puts the previous one back.
class ScopedNullHaptics {
  public:
    ScopedNullHaptics();
    ~ScopedNullHaptics();
    ScopedNullHaptics(const ScopedNullHaptics&) = delete;
    ScopedNullHaptics& operator=(const ScopedNullHaptics&) = delete;

    NullHapticsBackend& backend() const { return *backend_; }
    NullHapticsBackend* operator->() const { return backend_.get(); }

  private:
    std::shared_ptr<NullHapticsBackend> backend_;
    std::shared_ptr<HapticsBackend> previous_;
};

}  // namespace gf
