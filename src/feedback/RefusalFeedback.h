// The answer to a tap the game refuses (a cut, a plot or an upgrade the money does not reach):
// the widget shakes sideways, the "no" sound plays and a light haptic goes off, so the tap is
// never met with nothing.
#pragma once

#include "core/Usable.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace gf {

class RefusalFeedback : public Component {
  public:
    static constexpr const char* kTypeName = "RefusalFeedback";

    float shakeDistance = 9;     // pixels either way
    float shakeDuration = 0.3f;  // real seconds
    float shakes = 3;            // back-and-forths
    // Whose refusals it answers (heard from its Awake on, so also while the widget waits
    // hidden); without one it plays only when asked.
    Ref<Usable> usable;

    void Awake() override;
    void Play();
    bool IsShaking() const { return shaking_; }

  private:
    bool shaking_ = false;
    float restX_ = 0;  // where the widget stands when it is not shaking
    Tween tween_;
};

}  // namespace gf
