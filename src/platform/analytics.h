// Analytics: the few operations the game reports through, and the backends behind them.
//
// The game talks to the static Analytics front only; which service receives the calls is the
// backend's business, so a studio can put its own SDK behind AnalyticsBackend without touching
// game code. Two backends come with the engine:
// - FileAnalyticsBackend (the default): appends one JSON object per call, one line each, to
//   "analytics.jsonl" in the persistent data folder. The file is opened and closed per call
//   (reports are rare), so a crash never loses more than the call it interrupted.
// - NullAnalyticsBackend: sends nothing and records every call, for tests
//   (ScopedNullAnalytics installs one for a scope).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

enum class ProgressionStatus : std::int32_t { Start = 0, Complete = 1, Fail = 2 };

std::string_view ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

class AnalyticsBackend {
  public:
    virtual ~AnalyticsBackend() = default;
    virtual void Initialize() = 0;
    virtual void SetBuildVersion(std::string_view version) = 0;
    virtual void StartSession() = 0;
    virtual void EndSession() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
};

enum class AnalyticsCallKind : std::int32_t {
    Initialize,
    SetBuildVersion,
    StartSession,
    EndSession,
    ProgressionEvent,
};

// One call as the null backend saw it; `text` is the version or the progression string.
struct AnalyticsCall {
    AnalyticsCallKind kind;
    ProgressionStatus status = ProgressionStatus::Start;  // progression events only
    std::string text = {};
    bool operator==(const AnalyticsCall&) const = default;
};

class NullAnalyticsBackend : public AnalyticsBackend {
  public:
    void Initialize() override;
    void SetBuildVersion(std::string_view version) override;
    void StartSession() override;
    void EndSession() override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;

    const std::vector<AnalyticsCall>& calls() const { return calls_; }
    int Count(AnalyticsCallKind kind) const;
    // The progression strings reported with this status, in order.
    std::vector<std::string> Progressions(ProgressionStatus status) const;
    void Clear() { calls_.clear(); }

  private:
    std::vector<AnalyticsCall> calls_;
};

class FileAnalyticsBackend : public AnalyticsBackend {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    void Initialize() override;
    void SetBuildVersion(std::string_view version) override;
    void StartSession() override;
    void EndSession() override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;

    // Where the lines go: the persistent data folder as it is at the time of each call.
    static std::string FilePath();

  private:
    void Append(const std::string& jsonLine);
    bool reportedFailure_ = false;
};

// The front the game calls. Every call goes to the current backend.
class Analytics {
  public:
    static void Initialize();
    static void SetBuildVersion(std::string_view version);
    static void StartSession();
    static void EndSession();
    static void NewProgressionEvent(ProgressionStatus status, std::string_view progression);

    // Installs a backend and returns the previous one; nullptr restores the default file backend.
    static std::shared_ptr<AnalyticsBackend> SetBackend(std::shared_ptr<AnalyticsBackend> backend);
    static AnalyticsBackend& Backend();
};

// Routes analytics into a fresh null backend while it lives, then puts the previous one back.
class ScopedNullAnalytics {
  public:
    ScopedNullAnalytics();
    ~ScopedNullAnalytics();
    ScopedNullAnalytics(const ScopedNullAnalytics&) = delete;
    ScopedNullAnalytics& operator=(const ScopedNullAnalytics&) = delete;

    NullAnalyticsBackend& backend() { return *backend_; }
    NullAnalyticsBackend* operator->() { return backend_.get(); }

  private:
    std::shared_ptr<NullAnalyticsBackend> backend_;
    std::shared_ptr<AnalyticsBackend> previous_;
};

}  // namespace gf
