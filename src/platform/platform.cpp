/*
 * Starts a Platform with null backends for audio, haptics and analytics, and can refill slots that
 * were emptied later.
 */
#include "platform/platform.h"

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/haptics.h"

namespace gf {

Platform::Platform()
    : audio(std::make_shared<NullAudioBackend>()),
      haptics(std::make_shared<NullHapticsBackend>()),
      analytics(std::make_shared<NullAnalyticsBackend>()) {}

// Slots already set keep their backend, so calling this again is harmless.
void Platform::FillEmptySlots() {
    if (!audio) audio = std::make_shared<NullAudioBackend>();
    if (!haptics) haptics = std::make_shared<NullHapticsBackend>();
    if (!analytics) analytics = std::make_shared<NullAnalyticsBackend>();
}

}  // namespace gf
