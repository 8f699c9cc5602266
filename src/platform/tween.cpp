/*
 * Runs value tweens and sequences of tweens on one shared core. Handles carry a weak pointer to
 * the core, a slot and a generation, and each handle call resolves these first, so a stale handle
 * does nothing. Update adds the frame's time to each playing top-level tween and passes it through
 * Step to Goto, which sets the value or moves a sequence's playhead, and that in turn calls Goto
 * on the children. Callbacks may create, kill or complete tweens at any point of this, so killing
 * only marks a tween, and its slot is released in Compact at the end of an Update.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"

namespace gf {
namespace detail {

namespace {

// Stands for "no slot": a top-level tween has it as its parent, and a callback entry has it as its
// slot.
constexpr std::uint32_t kNone = 0xffffffffu;
constexpr std::uint32_t kChunkBits = 8;
// 256 tweens to a chunk; slot 300 is element 44 of chunk 1.
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
// A sequence crosses at most this many whole loops in one update; a frame longer than that
// (a debugger pause) skips the loops in between instead of stalling the game.
constexpr int kMaxLoopsPerStep = 64;

// What a value tween drives. The start and the change are filled in by StartValues, not at
// creation, so the tween sets out from whatever the value is when it first moves.
template <class V>
struct Track {
    std::function<V()> get;
    std::function<void(V)> set;
    V start{}, end{}, change{};
};

float Magnitude(float v) {
    return std::fabs(v);
}
float Magnitude(Vector3 v) {
    return v.Length();
}
// Alpha counts as much as the other channels, so a speed-based fade of alpha alone still has a
// length to divide by its speed.
float Magnitude(Color c) {
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a);
}

float Difference(float a, float b) {
    return a - b;
}
Vector3 Difference(Vector3 a, Vector3 b) {
    return a - b;
}
Color Difference(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// Nothing is clamped here: a k beyond 1 goes past the end, and Goto also uses this with whole loop
// counts to find the base of an incremental loop.
float Advance(float base, float change, float k) {
    return base + change * k;
}
Vector3 Advance(Vector3 base, Vector3 change, float k) {
    return base + change * k;
}
Color Advance(Color base, Color change, float k) {
    return {base.r + change.r * k, base.g + change.g * k, base.b + change.b * k,
            base.a + change.a * k};
}

// One place on a sequence's timeline: a tween (slot) or a callback.
struct Entry {
    double position = 0;
    // Taken when the tween is placed, delay and loops included. Visit relies on it, which is why
    // the setters for loops and delay refuse a tween that has a parent.
    double length = 0;
    std::uint32_t slot = kNone;
    std::function<void()> callback;
    // The child's local time at its last visit; it means something only once visited is set.
    double lastLocal = 0;
    bool visited = false;
    // Set when the callback has run, and cleared when the playhead moves back past it, so it can
    // run again in the next loop.
    bool fired = false;
};

struct SequenceBody {
    std::vector<Entry> entries;
    double cursor = 0;     // where the next Append goes
    double lastStart = 0;  // where the last thing added went (for Join)
    // With lastPos, this is where the next PlaySequence sets out from. A yoyo sequence's lastPos
    // is already mirrored: a place on the timeline, not a time within the loop.
    int lastLoop = 0;
    double lastPos = 0;  // playhead on the timeline after the last update
};

}  // namespace

// One slot's state, for a value tween or a sequence according to body. Release resets everything
// but the generation.
struct TweenData {
    std::uint32_t generation = 1;  // handles start at 0, so a default handle never matches
    std::uint32_t parent = kNone;  // the sequence holding this tween
    // Seconds on the tween's own clock, delay included. Only top-level tweens use it; a nested one
    // is placed by its sequence and leaves this at 0.
    double elapsed = 0;
    float delay = 0;
    float duration = 0;
    // Kept apart from duration because StartValues overwrites duration for a speed-based tween and
    // still needs the speed.
    float durationSetting = 0;  // the duration, or the speed of a speed-based tween
    float stepsShown = 48;      // frames shown of each run, at least, by a host at its idle pace
    int loops = 1;
    int completedLoops = 0;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool free = true;
    // Dead to every handle, but the slot and its callbacks stay in place until Compact, since one
    // of those callbacks may be the code now running.
    bool killed = false;
    bool paused = false;
    bool completed = false;  // reached its end with auto-kill off
    bool started = false;
    // Keeps onComplete to one call for each arrival at the end; Goto clears it when the tween is
    // moved off its end, as happens when a sequence loops.
    bool reachedEnd = false;
    bool busy = false;  // inside its own update, callbacks included
    bool completeRequested = false;
    bool killAfterComplete = false;
    bool unscaled = false;
    bool speedBased = false;
    bool autoKill = true;
    std::shared_ptr<Life> target;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::string id;
    std::variant<std::monostate, Track<float>, Track<Vector3>, Track<Color>, SequenceBody> body;

    SequenceBody* sequence() { return std::get_if<SequenceBody>(&body); }
    // The whole stay on a timeline: a delay of 0.5 and three loops of 2 seconds make 6.5.
    double Length() const {
        // A sequence plays an endless child once.
        return delay + static_cast<double>(duration) * (loops < 0 ? 1 : loops);
    }
};

// Owns all tween storage. Chunks are added but not moved or freed while the core lives, so a
// TweenData reference stays valid when a callback creates more tweens.
class TweenCore {
  public:
    // Set by TweenManager's constructor and copied into the handles made here. It is weak so that
    // the core doesn't keep itself alive.
    std::weak_ptr<TweenCore> self;

    TweenData& At(std::uint32_t slot) {
        return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)];
    }

    // Kill raises the generation, so handles made before it stop matching at once, and still don't
    // match after the slot has been given to another tween.
    TweenData* Resolve(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= slotCount_) return nullptr;
        TweenData& t = At(slot);
        if (t.free || t.killed || t.generation != generation) return nullptr;
        return &t;
    }

    // Counts the slots wanted in total, not extra ones. Asking for less than there is changes
    // nothing.
    void Reserve(std::size_t count) {
        while (chunks_.size() * kChunkSize < count) {
            chunks_.push_back(std::make_unique<TweenData[]>(kChunkSize));
        }
        active_.reserve(count);
        free_.reserve(count);
    }

    // Reuses the last released slot before taking a new one. A new tween joins active_ at the end,
    // even one that will soon move into a sequence; Compact drops that one later.
    std::uint32_t Allocate() {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (slotCount_ == chunks_.size() * kChunkSize) {
                chunks_.push_back(std::make_unique<TweenData[]>(kChunkSize));
            }
            slot = slotCount_++;
        }
        TweenData& t = At(slot);
        t.free = false;
        ++alive_;
        active_.push_back(slot);
        return slot;
    }

    template <class V>
    Tween MakeValueTween(std::function<V()> getter, std::function<void(V)> setter, V endValue,
                         float duration) {
        std::uint32_t slot = Allocate();
        TweenData& t = At(slot);
        // Stored unclamped, as it may turn out to be a speed; which of the two it is isn't known
        // until SetSpeedBased has had its chance.
        t.durationSetting = duration;
        t.duration = std::max(0.0f, duration);
        auto& track = t.body.template emplace<Track<V>>();
        track.get = std::move(getter);
        track.set = std::move(setter);
        track.end = endValue;
        return Tween(self, slot, t.generation);
    }

    Sequence MakeSequence() {
        std::uint32_t slot = Allocate();
        TweenData& t = At(slot);
        // A sequence's playhead moves evenly; SetEase leaves sequences alone, and the easing
        // happens in the children.
        t.ease = Ease::Linear;
        t.body.emplace<SequenceBody>();
        return Sequence(self, slot, t.generation);
    }

    // Marks the tween and, for a sequence, everything in it. The alive count drops here rather
    // than at release, so ActiveCount leaves out tweens that are only waiting for Compact.
    void Kill(TweenData& t) {
        if (t.killed || t.free) return;
        t.killed = true;
        ++t.generation;
        --alive_;
        if (SequenceBody* s = t.sequence()) {
            for (Entry& e : s->entries) {
                if (e.slot != kNone) Kill(At(e.slot));
            }
        }
    }

    // Jumps to the very end, running the callbacks on the way, and kills the tween if asked or if
    // it auto-kills. A paused tween can be completed too.
    void Complete(TweenData& t, bool thenKill) {
        if (t.parent != kNone) {
            // A tween inside a sequence goes where its sequence takes it.
            if (thenKill) Kill(t);
            return;
        }
        if (t.busy) {
            // Asked from inside its own callbacks: finish once they have returned.
            t.completeRequested = true;
            t.killAfterComplete = t.killAfterComplete || thenKill;
            return;
        }
        if (!t.completed) {
            // Reads the values first, because a speed-based tween has no real duration before that
            // and Length below would be wrong.
            if (!t.started && t.sequence() == nullptr) StartValues(t);
            // An endless tween has no end, so it finishes the loop it is in: 5 seconds into loops
            // of 2 it is in loop 2, gets 3 loops and ends at 6.
            if (t.loops < 0) t.loops = CurrentLoop(t) + 1;
            t.elapsed = std::max(t.elapsed, t.Length());
            Step(t, t.elapsed);
        }
        if (thenKill) Kill(t);
    }

    // Advances every playing top-level tween in creation order. A call from inside a callback is
    // refused because Compact would release slots that the outer call is still using.
    void Update(float gameDelta, float unscaledDelta) {
        if (depth_ > 0) {
            Log::Error("tweens: Update called from inside a tween callback; ignored");
            return;
        }
        ++depth_;
        // Tweens created by callbacks land behind n and first move in the next update.
        const std::size_t n = active_.size();
        for (std::size_t k = 0; k < n; ++k) {
            // The slot is read by index each time round, as a callback that creates a tween can
            // reallocate active_.
            TweenData& t = At(active_[k]);
            if (t.free || t.killed || t.parent != kNone || t.paused || t.completed) continue;
            t.elapsed += t.unscaled ? unscaledDelta : gameDelta;
            Step(t, t.elapsed);
        }
        --depth_;
        Compact();
    }

    // Returns how many top-level tweens it dealt with; a sequence counts as one, and its children
    // are not matched by their own ids. Completing runs callbacks, so the list is walked by index
    // up to its length at the start.
    int KillMatching(std::string_view id, bool all, bool complete) {
        int count = 0;
        const std::size_t n = active_.size();
        for (std::size_t k = 0; k < n; ++k) {
            TweenData& t = At(active_[k]);
            if (t.free || t.killed || t.parent != kNone) continue;
            if (!all && t.id != id) continue;
            ++count;
            if (complete) {
                Complete(t, true);
            } else {
                Kill(t);
            }
        }
        return count;
    }

    int alive() const { return alive_; }

    // How soon a playing tween next changes what it drives: each one is shown at least its
    // stepsShown times over each run, and never less often than every kSlowestStep (a
    // minute-long fade is still drawn a few times a second). Game time and real time apart.
    static constexpr double kSlowestStep = 0.25;
    // Gives the shortest wait on each clock, or infinity where nothing plays. A 0.4 second tween
    // at 48 steps asks for about 0.008 seconds; a 60 second one would ask for 1.25 and is held to
    // 0.25.
    void NextWake(double& game, double& real) {
        game = real = std::numeric_limits<double>::infinity();
        for (std::uint32_t slot : active_) {
            TweenData& t = At(slot);
            if (t.free || t.killed || t.parent != kNone || t.paused || t.completed) continue;
            double wake = kSlowestStep;
            if (t.elapsed < t.delay) {
                // Nothing changes during the delay, so the host may sleep through all of it, even
                // past kSlowestStep.
                wake = t.delay - t.elapsed;
            } else if (SequenceBody* sequence = t.sequence()) {
                // All the children count, whether the playhead has reached them or not, so the
                // quickest one sets the pace for the whole sequence.
                for (const Entry& e : sequence->entries)
                    if (e.slot != kNone) wake = std::min(wake, e.length / At(e.slot).stepsShown);
            } else if (!t.started) {
                wake = 0;  // a speed-based tween knows its length once it starts
            } else {
                wake = std::min(wake, static_cast<double>(t.duration) / t.stepsShown);
            }
            double& clock = t.unscaled ? real : game;
            clock = std::min(clock, wake);
            // No later tween can bring either clock below zero, so the rest needn't be looked at.
            if (real <= 0 && game <= 0) return;
        }
    }

    // Only the outermost sequence's flags decide. A child counts as playing while its root does,
    // even before the playhead gets to it.
    bool IsPlaying(TweenData& t) {
        TweenData* root = &t;
        while (root->parent != kNone) root = &At(root->parent);
        return !root->paused && !root->completed && !root->killed;
    }

    // Refuses what would break a timeline: a started sequence, a running or nested tween, a
    // sequence inside itself.
    bool CanAdd(TweenData& seq, std::uint32_t seqSlot, TweenData& child, std::uint32_t childSlot) {
        if (seq.sequence() == nullptr) return false;
        if (seq.started || seq.elapsed > 0) {
            Log::Error("tweens: a sequence that has started can't take more tweens");
            return false;
        }
        if (child.parent != kNone || child.started || child.elapsed > 0) {
            Log::Error("tweens: only a fresh tween can join a sequence");
            return false;
        }
        // Walks from the sequence up through its parents. Finding the child there would close a
        // ring, and Kill and Release would then recurse without end.
        for (std::uint32_t s = seqSlot; s != kNone; s = At(s).parent) {
            if (s == childSlot) {
                Log::Error("tweens: a sequence can't hold itself");
                return false;
            }
        }
        return true;
    }

    // Hands the tween over to the sequence. The caller must have passed CanAdd. The child's length
    // has to be final here, which rules out endless loops and a duration that is only known at the
    // start.
    void Place(TweenData& seq, std::uint32_t seqSlot, TweenData& child, std::uint32_t childSlot,
               double position) {
        SequenceBody& s = *seq.sequence();
        child.parent = seqSlot;
        if (child.loops < 0) child.loops = 1;
        child.speedBased = false;
        // For a nested sequence this changes nothing, since Grow keeps durationSetting equal to
        // duration.
        child.duration = std::max(0.0f, child.durationSetting);
        Entry e;
        e.position = std::max(0.0, position);
        e.length = child.Length();
        e.slot = childSlot;
        s.entries.push_back(std::move(e));
        s.lastStart = position;
        Grow(seq, position + child.Length());
    }

    void PlaceCallback(TweenData& seq, double position, std::function<void()> fn) {
        SequenceBody& s = *seq.sequence();
        Entry e;
        e.position = std::max(0.0, position);
        e.callback = std::move(fn);
        s.entries.push_back(std::move(e));
        s.lastStart = e.position;
        Grow(seq, e.position);
    }

    // The timeline only gets longer: placing something inside its present length leaves the
    // duration as it is.
    void Grow(TweenData& seq, double end) {
        seq.duration = std::max(seq.duration, static_cast<float>(end));
        seq.durationSetting = seq.duration;
    }

    // Runs once, at the first move after the delay. For a sequence it only sets started, which
    // closes it to further additions.
    void StartValues(TweenData& t) {
        t.started = true;
        std::visit(
            [&](auto& track) {
                using T = std::decay_t<decltype(track)>;
                if constexpr (!std::is_same_v<T, std::monostate> &&
                              !std::is_same_v<T, SequenceBody>) {
                    if (track.get) track.start = track.get();
                    track.change = Difference(track.end, track.start);
                    if (t.speedBased) {
                        float speed = t.durationSetting;
                        // A change of 10 at speed 5 takes 2 seconds. A speed of zero or less gives
                        // no duration, so the tween lands on its end at once.
                        t.duration = speed > 0 ? Magnitude(track.change) / speed : 0.0f;
                    }
                }
            },
            t.body);
    }

  private:
    struct Spot {
        int loop;
        double pos;  // within the loop
        bool done;
    };

    // Splits time after the delay into a loop and a place in it. With 3 loops of 2 seconds, 5
    // gives loop 2 at 1, and 4 gives loop 2 at 0.
    static Spot Locate(const TweenData& t, double local) {
        const double d = t.duration;
        const int loops = t.loops;
        // Without a duration there is nothing to divide by; the tween is done at once, an endless
        // one too.
        if (d <= 0) return {loops > 0 ? loops - 1 : 0, 0, true};
        // The end belongs to the last loop: 6 gives loop 2 at 2, not a fourth loop at 0, so the
        // final value is the end rather than the start.
        if (loops >= 0 && local >= d * loops) return {loops - 1, d, true};
        double whole = std::floor(local / d);
        // An endless tween's loop number saturates instead of overflowing.
        int loop = whole >= 2e9 ? 2000000000 : static_cast<int>(whole);
        return {loop, local - whole * d, false};
    }

    int CurrentLoop(const TweenData& t) {
        double local = t.elapsed - t.delay;
        if (local <= 0 || t.duration <= 0) return 0;
        return Locate(t, local).loop;
    }

    // The top-level advance: the move, then finishing or a completion asked for meanwhile.
    void Step(TweenData& t, double time) {
        t.busy = true;
        ++depth_;
        bool done = false;
        try {
            done = Goto(t, time);
        } catch (const std::exception& e) {
            Log::Exception(std::string("tween callback threw: ") + e.what());
            Kill(t);
        } catch (...) {
            Log::Exception("tween callback threw");
            Kill(t);
        }
        --depth_;
        // Cleared before the completion below; with it still set, Complete would only put the
        // request off again.
        t.busy = false;
        if (t.killed) return;
        if (done) {
            t.completeRequested = false;
            if (t.autoKill || t.killAfterComplete) {
                Kill(t);
            } else {
                t.completed = true;
            }
        } else if (t.completeRequested) {
            t.completeRequested = false;
            Complete(t, t.killAfterComplete);
        }
    }

    // Puts the tween at `time` seconds after it was first updated (its delay included) and
    // runs its callbacks. Returns whether it stands at its very end.
    bool Goto(TweenData& t, double time) {
        // Checked before the delay and before any getter or setter, so nothing is called on behalf
        // of a target that is gone.
        if (t.target && !t.target->alive) {
            Kill(t);
            return false;
        }
        double local = time - t.delay;
        if (local < 0) {
            // Still in its delay: the value is left untouched. A tween that has started and is
            // taken back before its start goes to its start value instead.
            if (!t.started) return false;
            local = 0;
        }
        if (!t.started) {
            StartValues(t);
            if (SequenceBody* s = t.sequence()) {
                s->lastLoop = 0;
                s->lastPos = 0;
            }
        }
        const Spot spot = Locate(t, local);
        t.completedLoops = spot.done ? std::max(t.loops, 1) : spot.loop;
        const bool backwards = t.loopType == LoopType::Yoyo && (spot.loop & 1);

        if (SequenceBody* s = t.sequence()) {
            if (!PlaySequence(t, *s, spot)) return false;
        } else {
            // No duration means the end of the run. With Yoyo and two loops the last run is
            // backwards, so such a tween finishes on its start value.
            float ratio = t.duration > 0 ? static_cast<float>(spot.pos / t.duration) : 1.0f;
            if (backwards) ratio = 1.0f - ratio;
            const float k = EaseValue(t.ease, ratio);
            const bool incremental = t.loopType == LoopType::Incremental;
            const float loopsDone = incremental ? static_cast<float>(spot.loop) : 0.0f;
            std::visit(
                [&](auto& track) {
                    using T = std::decay_t<decltype(track)>;
                    if constexpr (!std::is_same_v<T, std::monostate> &&
                                  !std::is_same_v<T, SequenceBody>) {
                        // The exact ends, so a finished tween is not a rounding error away.
                        if (!incremental && k == 1.0f) {
                            track.set(track.end);
                        } else if (!incremental && k == 0.0f) {
                            track.set(track.start);
                        } else {
                            // Each finished loop moves the base by one whole change: from 0 to 10,
                            // halfway through loop 2 with a linear ease, the base is 20 and the
                            // value 25.
                            auto base = Advance(track.start, track.change, loopsDone);
                            track.set(Advance(base, track.change, k));
                        }
                    }
                },
                t.body);
        }
        // The setter is the caller's code and may have killed the tween; onUpdate and onComplete
        // must then stay quiet.
        if (t.killed) return false;
        if (t.onUpdate) {
            t.onUpdate();
            if (t.killed) return false;
        }
        if (!spot.done) {
            t.reachedEnd = false;
            return false;
        }
        if (!t.reachedEnd) {
            t.reachedEnd = true;
            if (t.onComplete) t.onComplete();
        }
        return true;
    }

    // Moves a sequence's playhead to `spot`, loop by loop. False when the sequence was killed
    // on the way.
    bool PlaySequence(TweenData& t, SequenceBody& s, Spot spot) {
        const double d = t.duration;
        const bool yoyo = t.loopType == LoopType::Yoyo;
        // Turns a time within a loop into a place on the timeline; odd yoyo loops run from d back
        // to 0.
        auto mapped = [&](int loop, double pos) { return yoyo && (loop & 1) ? d - pos : pos; };
        const double target = mapped(spot.loop, spot.pos);
        // Also taken when a parent rewinds this sequence to an earlier loop: one move straight
        // back, without playing the loops between.
        if (spot.loop <= s.lastLoop) {
            if (!Move(t, s, s.lastPos, target)) return false;
        } else {
            // Finishes the loop it was in before going on. With d of 2, going from 1.5 to 4.5
            // plays 1.5 to 2, 2 to 0, 0 to 2, 2 to 0 and 0 to 0.5; a yoyo plays 1.5 to 2, 2 to 0
            // and 0 to 0.5.
            if (!Move(t, s, s.lastPos, mapped(s.lastLoop, d))) return false;
            for (int loop = std::max(s.lastLoop + 1, spot.loop - kMaxLoopsPerStep);
                 loop <= spot.loop; ++loop) {
                if (!yoyo) {
                    // The jump back is played as a move so that children return to their starts
                    // and callbacks can fire again.
                    if (!Move(t, s, d, 0)) return false;
                }
                double to = loop == spot.loop ? target : mapped(loop, d);
                if (!Move(t, s, mapped(loop, 0), to)) return false;
            }
        }
        s.lastLoop = spot.loop;
        s.lastPos = target;
        return true;
    }

    // Plays the timeline from a to b: forwards in the order things were added, backwards in
    // the reverse order, so where two tweens drive one value the right one has the last word.
    bool Move(TweenData& seq, SequenceBody& s, double a, double b) {
        if (b >= a) {
            for (std::size_t i = 0; i < s.entries.size(); ++i) {
                if (!Visit(seq, s.entries[i], a, b)) return false;
            }
        } else {
            for (std::size_t i = s.entries.size(); i-- > 0;) {
                if (!Visit(seq, s.entries[i], a, b)) return false;
            }
        }
        return !seq.killed;
    }

    // Brings one entry to where the playhead stands at b. Callbacks fire on forward moves only; a
    // backward move re-arms those it passes. Reaching 0 re-arms them all, since one placed at 0 is
    // never past the playhead.
    bool Visit(TweenData& seq, Entry& e, double a, double b) {
        if (e.slot == kNone) {
            if (b >= a) {
                if (!e.fired && e.position <= b) {
                    e.fired = true;
                    // Safe even if it kills the sequence: storage lives until the update ends.
                    if (e.callback) e.callback();
                }
            } else if (e.position > b || b <= 0) {
                e.fired = false;
            }
            return !seq.killed;
        }
        TweenData& child = At(e.slot);
        if (child.killed) return true;
        const double lo = std::min(a, b), hi = std::max(a, b);
        // The move didn't touch the child's span. Both ends count as touching, so a child is still
        // brought to its exact end when the move starts there.
        if (e.position > hi || e.position + e.length < lo) return true;
        // Any time before the child's start means the same to it, as does any after its end;
        // a child that stays put is not touched again (and its on-update stays quiet).
        const double local = std::clamp(b - e.position, -1.0, e.length);
        if (e.visited && local == e.lastLocal) return true;
        e.visited = true;
        e.lastLocal = local;
        // The result is ignored: a child that has ended is kept, auto-kill or not, because the
        // sequence may loop or run backwards over it.
        Goto(child, local);
        return !seq.killed;
    }

    // Keeps the order of what remains, so tweens go on being updated in creation order. It runs
    // only when no tween code does, which is what allows the release of callbacks.
    void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < active_.size(); ++r) {
            const std::uint32_t slot = active_[r];
            TweenData& t = At(slot);
            if (t.free || t.parent != kNone) continue;  // released, or now its sequence's
            if (t.killed) {
                Release(slot);
                continue;
            }
            active_[w++] = slot;
        }
        active_.resize(w);
    }

    // Frees a sequence's children with it, as they are no longer in active_. A child killed on its
    // own keeps its slot until then, so the entry's index can't come to mean another tween.
    void Release(std::uint32_t slot) {
        TweenData& t = At(slot);
        if (SequenceBody* s = t.sequence()) {
            for (Entry& e : s->entries) {
                if (e.slot != kNone) Release(e.slot);
            }
        }
        // Carried over the reset; starting again at 1 would let old handles match the slot's next
        // tween.
        const std::uint32_t generation = t.generation;
        t = TweenData{};
        t.generation = generation;
        free_.push_back(slot);
    }

    std::vector<std::unique_ptr<TweenData[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // top-level tweens in creation order
    int alive_ = 0;
    int depth_ = 0;  // > 0 while tween code (and so callbacks) runs
};

}  // namespace detail

using detail::TweenCore;
using detail::TweenData;

namespace {

// Holds the core as well as the tween, so the data outlives a callback that destroys the manager
// during the call.
struct Resolved {
    std::shared_ptr<TweenCore> core;
    TweenData* data = nullptr;
    explicit operator bool() const { return data != nullptr; }
};

Resolved Resolve(const std::weak_ptr<TweenCore>& weak, std::uint32_t slot, std::uint32_t gen) {
    Resolved r;
    r.core = weak.lock();
    if (r.core) r.data = r.core->Resolve(slot, gen);
    return r;
}

}  // namespace

// ---- Tween ----

bool Tween::IsActive() const {
    return static_cast<bool>(Resolve(core_, slot_, generation_));
}

bool Tween::IsPlaying() const {
    auto r = Resolve(core_, slot_, generation_);
    return r && r.core->IsPlaying(*r.data);
}

bool Tween::IsComplete() const {
    auto r = Resolve(core_, slot_, generation_);
    return r && r.data->completed;
}

// With complete set, the callbacks run before the tween dies. Called from the tween's own
// callback, that finish waits until the callback has returned.
void Tween::Kill(bool complete) {
    auto r = Resolve(core_, slot_, generation_);
    if (!r) return;
    if (complete) {
        r.core->Complete(*r.data, true);
    } else {
        r.core->Kill(*r.data);
    }
}

void Tween::Complete() {
    if (auto r = Resolve(core_, slot_, generation_)) r.core->Complete(*r.data, false);
}

void Tween::Pause() {
    if (auto r = Resolve(core_, slot_, generation_)) r.data->paused = true;
}

// Lifts a pause only; a tween that has completed stays at its end.
void Tween::Play() {
    if (auto r = Resolve(core_, slot_, generation_)) r.data->paused = false;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto r = Resolve(core_, slot_, generation_)) {
        if (!r.data->sequence()) r.data->ease = ease;
    }
    return *this;
}

// Any negative count means endless, and 0 is taken as 1.
Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto r = Resolve(core_, slot_, generation_)) {
        if (r.data->parent != detail::kNone) return *this;  // its place is fixed
        r.data->loops = count < 0 ? -1 : std::max(count, 1);
        r.data->loopType = type;
    }
    return *this;
}

// Has no effect once the tween has started or sits in a sequence, where its length is already part
// of the timeline.
Tween& Tween::SetDelay(float seconds) {
    if (auto r = Resolve(core_, slot_, generation_)) {
        if (!r.data->started && r.data->parent == detail::kNone) {
            r.data->delay = std::max(0.0f, seconds);
        }
    }
    return *this;
}

Tween& Tween::SetStepsShown(float steps) {
    // At least 1, because NextWake divides by it.
    if (auto r = Resolve(core_, slot_, generation_)) r.data->stepsShown = std::max(1.0f, steps);
    return *this;
}

// Makes the number given as the duration count as units per second. A sequence has no change of
// its own to measure, so it is left out.
Tween& Tween::SetSpeedBased(bool speedBased) {
    if (auto r = Resolve(core_, slot_, generation_)) {
        if (!r.data->started && r.data->parent == detail::kNone && !r.data->sequence()) {
            r.data->speedBased = speedBased;
        }
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto r = Resolve(core_, slot_, generation_)) r.data->id = std::move(id);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto r = Resolve(core_, slot_, generation_)) r.data->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto r = Resolve(core_, slot_, generation_)) r.data->onComplete = std::move(fn);
    return *this;
}

// Chooses the clock of a top-level tween; children move on their sequence's clock whatever they
// were given.
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto r = Resolve(core_, slot_, generation_)) r.data->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetTarget(std::shared_ptr<Life> target) {
    if (auto r = Resolve(core_, slot_, generation_)) r.data->target = std::move(target);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto r = Resolve(core_, slot_, generation_)) r.data->autoKill = autoKill;
    return *this;
}

// The length of one run, without the delay or the loops.
float Tween::Duration() const {
    auto r = Resolve(core_, slot_, generation_);
    return r ? r.data->duration : 0.0f;
}

float Tween::Elapsed() const {
    auto r = Resolve(core_, slot_, generation_);
    return r ? static_cast<float>(r.data->elapsed) : 0.0f;
}

int Tween::CompletedLoops() const {
    auto r = Resolve(core_, slot_, generation_);
    return r ? r.data->completedLoops : 0;
}

// The view points into the tween's own storage: it doesn't outlast a new SetId or the release of
// the slot.
std::string_view Tween::Id() const {
    auto r = Resolve(core_, slot_, generation_);
    return r ? std::string_view(r.data->id) : std::string_view{};
}

// ---- Sequence ----

Sequence& Sequence::Append(Tween tween) {
    return Add(std::move(tween), Placement::AfterAll, 0);
}

Sequence& Sequence::Join(Tween tween) {
    return Add(std::move(tween), Placement::WithLast, 0);
}

Sequence& Sequence::Insert(float position, Tween tween) {
    return Add(std::move(tween), Placement::AtTime, position);
}

Sequence& Sequence::Add(Tween tween, Placement placement, double position) {
    auto r = Resolve(core_, slot_, generation_);
    auto c = Resolve(tween.core_, tween.slot_, tween.generation_);
    if (!r) return *this;
    // A tween from another manager is refused as well, since slots mean nothing outside their own
    // core.
    if (!c || c.core != r.core) {
        Log::Error("tweens: can't add a dead tween to a sequence");
        return *this;
    }
    if (!r.core->CanAdd(*r.data, slot_, *c.data, tween.slot_)) return *this;
    if (placement == Placement::AtTime) {
        // Leaves the cursor alone, so the next Append goes after the last appended tween and not
        // after this one. A Join that follows does start with this one.
        r.core->Place(*r.data, slot_, *c.data, tween.slot_, position);
        return *this;
    }
    auto* body = r.data->sequence();
    const double at = placement == Placement::AfterAll ? body->cursor : body->lastStart;
    r.core->Place(*r.data, slot_, *c.data, tween.slot_, at);
    // Append 2 seconds, Join 3 and Append again: the first two start at 0 and the third at 3, as
    // the longer one pushes the cursor.
    body->cursor = std::max(body->cursor, at + c.data->Length());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto r = Resolve(core_, slot_, generation_);
    if (!r || !r.data->sequence()) return *this;
    if (r.data->started) {
        Log::Error("tweens: a sequence that has started can't take more tweens");
        return *this;
    }
    auto* body = r.data->sequence();
    body->cursor += std::max(0.0f, seconds);
    // Grows the timeline too, so an interval at the very end still counts before the sequence
    // loops or completes.
    r.core->Grow(*r.data, body->cursor);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto r = Resolve(core_, slot_, generation_);
    if (!r || !r.data->sequence()) return *this;
    if (r.data->started) {
        Log::Error("tweens: a sequence that has started can't take more tweens");
        return *this;
    }
    // A callback takes no time, so the cursor stays; a Join after it starts at the same moment.
    r.core->PlaceCallback(*r.data, r.data->sequence()->cursor, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float position, std::function<void()> fn) {
    auto r = Resolve(core_, slot_, generation_);
    if (!r || !r.data->sequence()) return *this;
    if (r.data->started) {
        Log::Error("tweens: a sequence that has started can't take more tweens");
        return *this;
    }
    r.core->PlaceCallback(*r.data, position, std::move(fn));
    return *this;
}

// ---- TweenManager ----

TweenManager::TweenManager() : core_(std::make_shared<TweenCore>()) {
    core_->self = core_;
}

// The handles hold only weak pointers, so they turn inactive once the core is gone.
TweenManager::~TweenManager() = default;

// Only makes room ahead of time; both kinds share the same slots, so the two numbers are added,
// negative ones as 0.
void TweenManager::Init(int tweenCapacity, int sequenceCapacity) {
    core_->Reserve(static_cast<std::size_t>(std::max(0, tweenCapacity)) +
                   static_cast<std::size_t>(std::max(0, sequenceCapacity)));
}

void TweenManager::Update(float gameDelta, float unscaledDelta) {
    core_->Update(gameDelta, unscaledDelta);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration) {
    return core_->MakeValueTween<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       Vector3 endValue, float duration) {
    return core_->MakeValueTween<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter,
                       Color endValue, float duration) {
    return core_->MakeValueTween<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::Float(float from, float to, float duration,
                          std::function<void(float)> onValue) {
    // The getter returns a fixed number, so unlike the others this tween doesn't depend on when it
    // starts.
    return To([from] { return from; }, std::move(onValue), to, duration);
}

Sequence TweenManager::CreateSequence() {
    return core_->MakeSequence();
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return core_->KillMatching(id, false, complete);
}

int TweenManager::KillAll(bool complete) {
    // The id is not looked at when all are asked for.
    return core_->KillMatching({}, true, complete);
}

void TweenManager::NextWake(double& gameSeconds, double& realSeconds) const {
    core_->NextWake(gameSeconds, realSeconds);
}

int TweenManager::ActiveCount() const {
    return core_->alive();
}

}  // namespace gf
