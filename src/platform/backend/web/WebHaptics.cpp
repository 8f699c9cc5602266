#include "platform/backend/web/WebHaptics.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace gf {

namespace {

// A call the page cannot honour (no API, or not allowed before the first touch) is dropped
// quietly: haptics are a garnish and must never stop the game. The bodies are JavaScript,
// which the C++ formatter would break.
// clang-format off
EM_JS(int, grillfield_vibrate, (const int* pattern, int count), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    var list = [];
    for (var i = 0; i < count; ++i) list.push(HEAP32[(pattern >> 2) + i]);
    try {
        return navigator.vibrate(list.length === 1 ? list[0] : list) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, grillfield_can_vibrate, (), {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});
// clang-format on

void Vibrate(const std::vector<int>& pattern) {
    grillfield_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

// Longer than this is never what a tap on a phone game means; a runaway duration is cut.
constexpr int kLongestBuzzMs = 2000;

}  // namespace

std::vector<int> WebHaptics::PresetPattern(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {8};
        case HapticPreset::LightImpact:
            return {12};
        case HapticPreset::MediumImpact:
            return {22};
        case HapticPreset::HeavyImpact:
            return {35};
        case HapticPreset::RigidImpact:
            return {15};
        case HapticPreset::SoftImpact:
            return {28};
        case HapticPreset::Success:
            return {15, 60, 25};
        case HapticPreset::Warning:
            return {30, 80, 30};
        case HapticPreset::Failure:
            return {40, 60, 40, 60, 40};
    }
    return {10};
}

void WebHaptics::PlayPreset(HapticPreset preset) {
    Vibrate(PresetPattern(preset));
}

void WebHaptics::PlayConstant(float amplitude, float /*frequency*/, float duration) {
    if (!(amplitude > 0.0f) || !(duration > 0.0f)) return;
    double ms = std::min(static_cast<double>(duration) * 1000.0, double{kLongestBuzzMs});
    Vibrate({std::max(1, static_cast<int>(std::lround(ms)))});
}

void WebHaptics::Stop() {
    Vibrate({0});
}

bool WebHaptics::Available() {
    return grillfield_can_vibrate() != 0;
}

}  // namespace gf
