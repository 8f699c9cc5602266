// TimeController: the one game-speed factor. It sets the engine's time scale once, at
// creation; timed behaviours that must last real seconds multiply their durations by it.
#pragma once

#include "core/Singleton.h"

namespace gf {

class TimeController : public Singleton<TimeController> {
  public:
    static constexpr const char* kTypeName = "TimeController";

    float _timeScale = 1;  // authored

    void Awake() override;

    float TimeScale() const { return _timeScale; }
    float InverseTimeScale() const { return 1 / _timeScale; }
};

}  // namespace gf
