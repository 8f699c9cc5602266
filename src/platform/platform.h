// The platform a scene runs on: the backends its components play sound, vibrate and report
// through. The host (the headless runner, the window, the browser, a test) makes one and hands
// it to the scene it makes; every slot starts as its kind's null backend, so a scene made
// without one runs silently and deterministically, and a host puts in only the real ones it has.
// Components reach it through their scene (`scene().platform()`), never through a global.
//
// A Platform is a value: copies share the same backends.
#pragma once

#include <memory>

namespace gf {

class AnalyticsBackend;
class AudioBackend;
class HapticsBackend;

struct Platform {
    Platform();
    // Puts a null backend in every slot left empty (a scene does so with the value it is handed).
    void FillEmptySlots();

    std::shared_ptr<AudioBackend> audio;
    std::shared_ptr<HapticsBackend> haptics;
    std::shared_ptr<AnalyticsBackend> analytics;
};

}  // namespace gf
