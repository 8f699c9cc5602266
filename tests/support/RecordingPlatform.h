// A platform whose null backends keep what they were asked, for the tests that read what would
// have been heard, felt or reported: hand platform() to the scene under test and read the
// backends here.
#pragma once

#include <memory>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/platform.h"

namespace gf {

struct RecordingPlatform {
    std::shared_ptr<NullAudioBackend> audio =
        std::make_shared<NullAudioBackend>(NullAudioBackend::kRecorded);
    std::shared_ptr<NullHapticsBackend> haptics =
        std::make_shared<NullHapticsBackend>(NullHapticsBackend::kRecorded);
    std::shared_ptr<NullAnalyticsBackend> analytics = std::make_shared<NullAnalyticsBackend>();

    Platform platform() const {
        Platform p;
        p.audio = audio;
        p.haptics = haptics;
        p.analytics = analytics;
        return p;
    }
};

}  // namespace gf
