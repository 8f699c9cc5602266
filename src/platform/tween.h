// Tweens: values that move from where they are to an end value over time, and sequences of them.
//
// The TweenManager owns every tween; game code holds `Tween` / `Sequence` handles, which carry a
// slot and a generation, so a handle to a finished or killed tween is simply inactive and every
// call on it does nothing. The scene advances its manager once per frame in the tween step.
//
// What to know before changing this file:
// - The start value is read from the getter when the tween *starts*, that is on its first
//   update after its delay has run out, not when it is created. A tween made now and delayed
//   by a second therefore starts from wherever the value is a second from now.
// - Everything may be called from inside a tween callback (kill this tween or any other, kill
//   by id, create tweens). Killing marks a tween dead at once; its slot is recycled only after
//   the manager's update loop, so no callback ever runs on freed storage. A tween created during
//   an update first advances in the next one.
// - A tween bound to a target life (SetTarget) that has died stops silently: no setter, no
//   on-update, no on-complete.
// - A tween of duration 0 completes on its first update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ease.h"
#include "platform/math.h"

namespace gf {

struct Life;

namespace detail {
class TweenCore;
}

enum class LoopType : std::uint8_t {
    Restart,      // every loop runs from the start value to the end value again
    Yoyo,         // loops alternate forwards and backwards
    Incremental,  // every loop carries on from where the last one ended
};

class Tween {
  public:
    Tween() = default;

    // False once the tween was killed, or completed while auto-kill is on (the default).
    bool IsActive() const;
    // Active, not paused and not completed. A tween waiting out its delay is playing.
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // With complete: jump to the end value and run on-complete first.
    void Kill(bool complete = false);
    // Jump to the end and run on-complete (for infinite loops: the end of the running loop).
    void Complete();
    void Pause();
    void Play();

    Tween& SetEase(Ease ease);
    // count: number of runs, -1 for ever. Inside a sequence, for ever counts as once.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // How many frames a host that paces itself by the scene shows of each run at least (48
    // unless set): a gentle pulse that plays on for minutes can be shown in fewer.
    Tween& SetStepsShown(float steps);
    // The duration given at creation is then a speed in units per second: the tween lasts the
    // distance from start to end (|end - start|, the length of the difference for vectors and
    // colours) divided by it. Speed-based has no meaning inside a sequence and is dropped there.
    Tween& SetSpeedBased(bool speedBased = true);
    Tween& SetId(std::string id);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    // True: advance on unscaled time instead of game time.
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetTarget(std::shared_ptr<Life> target);
    // Off: a completed tween stays active (at its end) until it is killed.
    Tween& SetAutoKill(bool autoKill);

    float Duration() const;  // one loop, seconds; for speed-based tweens known once started
    float Elapsed() const;   // seconds since the tween was first updated, delay included
    int CompletedLoops() const;
    std::string_view Id() const;

    bool operator==(const Tween& o) const {
        return slot_ == o.slot_ && generation_ == o.generation_;
    }

  protected:
    friend class TweenManager;
    friend class Sequence;
    friend class detail::TweenCore;
    Tween(std::weak_ptr<detail::TweenCore> core, std::uint32_t slot, std::uint32_t generation)
        : core_(std::move(core)), slot_(slot), generation_(generation) {}

    std::weak_ptr<detail::TweenCore> core_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks that plays as one tween. Set a tween up (ease, loops,
// delay) before adding it: its place on the timeline is fixed when it is added. Adding to a
// sequence that has started already, or adding a tween that has started or belongs to another
// sequence, is refused with an error line. Callbacks fire when the playhead passes them going
// forwards. Incremental loops count as restart loops for a sequence.
class Sequence : public Tween {
  public:
    Sequence() = default;

    Sequence& Append(Tween tween);                  // after everything added so far
    Sequence& Join(Tween tween);                    // at the start of the last one added
    Sequence& Insert(float position, Tween tween);  // at a time position
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float position, std::function<void()> fn);

  private:
    // Where a tween goes: after everything so far, at the start of the last one, or at a time.
    enum class Placement { AfterAll, WithLast, AtTime };
    Sequence& Add(Tween tween, Placement placement, double position);

    friend class TweenManager;
    using Tween::Tween;
};

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Reserves room so the first few thousand tweens allocate nothing; more still fit.
    void Init(int tweenCapacity, int sequenceCapacity);

    // Advances every playing tween; tweens set to unscaled time take the second value.
    void Update(float gameDelta, float unscaledDelta);

    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
             float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
             float duration);
    // A float that lives in the tween itself: from `from` to `to`, each value handed to onValue.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    Sequence CreateSequence();

    // Every running tween or sequence (not those inside a sequence) with this id; returns how many.
    int Kill(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);

    // Tweens and sequences alive, those inside sequences included.
    int ActiveCount() const;
    // How soon the playing tweens next change what they drive, in seconds of game time and of
    // real time (those on unscaled time); infinity when none plays.
    void NextWake(double& gameSeconds, double& realSeconds) const;

  private:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace gf
