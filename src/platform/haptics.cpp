/*
 * Passes haptic requests from game code to the backend it is given, adjusting the numbers of a
 * constant vibration on the way. Haptics::PlayConstant drops a request without a positive duration
 * and brings amplitude and frequency into [0, 1]; presets and stops go through unchanged. The
 * recording backend stamps each call with the current scene's time and adds it to one record,
 * which Count and Presets search afterwards.
 */
#include "platform/haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace gf {

namespace {
double Now() {
    Scene* s = Scene::Current();
    return s ? s->time() : 0.0;
}

// Device APIs reject values outside [0, 1] (some crash on NaN); clamp once here for all.
float Unit(float v) {
    // The NaN test comes first because std::clamp's comparisons are false for NaN and would hand
    // it back. 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 0.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a number cast to the enum that names no preset, such as 9.
    return "Unknown";
}

void NullHapticsBackend::PlayPreset(HapticPreset preset) {
    record_.Add({HapticCallKind::Preset, preset, 0, 0, 0, Now()});
}

void NullHapticsBackend::PlayConstant(float amplitude, float frequency, float duration) {
    // Selection merely fills the preset field here, so readers must check `kind` first, as Presets
    // does.
    record_.Add(
        {HapticCallKind::Constant, HapticPreset::Selection, amplitude, frequency, duration, Now()});
}

void NullHapticsBackend::Stop() {
    record_.Add({HapticCallKind::Stop, HapticPreset::Selection, 0, 0, 0, Now()});
}

int NullHapticsBackend::Count(HapticCallKind kind) const {
    return static_cast<int>(std::count_if(calls().begin(), calls().end(),
                                          [kind](const HapticCall& c) { return c.kind == kind; }));
}

std::vector<HapticPreset> NullHapticsBackend::Presets() const {
    std::vector<HapticPreset> out;
    for (const auto& c : calls())
        if (c.kind == HapticCallKind::Preset) out.push_back(c.preset);
    return out;
}

void Haptics::PlayPreset(HapticsBackend& backend, HapticPreset preset) {
    backend.PlayPreset(preset);
}

void Haptics::PlayConstant(HapticsBackend& backend, float amplitude, float frequency,
                           float duration) {
    if (!(duration > 0)) return;  // nothing to feel; also keeps NaN away from the device
    backend.PlayConstant(Unit(amplitude), Unit(frequency), duration);
}

void Haptics::Stop(HapticsBackend& backend) {
    backend.Stop();
}

}  // namespace gf
