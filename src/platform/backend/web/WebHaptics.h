// Haptics in the browser through the vibration API (navigator.vibrate). Browsers without it
// (iOS Safari, most desktops) feel nothing and the game carries on as if it had played.
//
// The API knows only durations: a preset becomes a short pattern of buzzes and pauses, a
// constant vibration a single buzz of its length (the amplitude only decides whether there
// is one at all, the frequency is not ours to choose).
#pragma once

#include <vector>

#include "platform/haptics.h"

namespace gf {

class WebHaptics : public HapticsBackend {
  public:
    // The pattern for a preset: buzz, pause, buzz, ... in milliseconds.
    static std::vector<int> PresetPattern(HapticPreset preset);

    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    void Stop() override;

    static bool Available();
};

}  // namespace gf
