// Routines: C++20 coroutines started on a component.
//
//   Routine Map::WaitAndSetCellGroupUI() { co_await EndOfFrame{}; SetCellGroupUI(); }
//   StartCoroutine(WaitAndSetCellGroupUI());
//
// Starting one runs it at once up to its first co_await, like a call. The scene resumes it in
// the frame step its wait names; a wait of 0 seconds still resumes in a later frame. A routine
// dies with its component: the scene destroys the coroutine frame without resuming it.
#pragma once

#include <functional>
#include <utility>

#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace gf::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace gf::coro
#else
// Emscripten's libc++ keeps coroutines in the experimental namespace.
#include <experimental/coroutine>
namespace gf::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace gf::coro
#endif

namespace gf {

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double untilTime = 0;          // game time, for Seconds
    bool unscaled = false;         // Seconds on real time
    long long suspendedFrame = 0;  // the frame in which the wait began
    int suspendedPhase = 0;        // the step in which it began (end-of-frame waits)
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Filled in by the scene: the current frame number, phase and clocks, for stamping waits.
long long CurrentFrame();
int CurrentPhase();
double CurrentGameTime();
double CurrentUnscaledTime();
}  // namespace detail

// Resume in a later frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = RoutineWait{};
        w.kind = WaitKind::NextFrame;
        w.suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Resume once this many seconds of game time (or real time) have passed, never in the same frame.
struct WaitSeconds {
    float seconds = 0;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = RoutineWait{};
        w.kind = WaitKind::Seconds;
        w.unscaled = unscaled;
        w.untilTime = (unscaled ? detail::CurrentUnscaledTime() : detail::CurrentGameTime()) +
                      static_cast<double>(seconds);
        w.suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Resume at the end of this frame, after rendering (the next frame's end when already there).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = RoutineWait{};
        w.kind = WaitKind::EndOfFrame;
        w.suspendedFrame = detail::CurrentFrame();
        w.suspendedPhase = detail::CurrentPhase();
    }
    void await_resume() const noexcept {}
};

// Tested right away, then once per frame after Update, until true.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w = RoutineWait{};
        w.kind = WaitKind::Until;
        w.predicate = predicate;
        w.suspendedFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace gf
