// Analytics: the few operations the game reports through, and the backends behind them.
//
// The game talks to its scene's backend (`scene().platform().analytics`); which service receives
// the calls is the backend's business, so a studio can put its own SDK behind AnalyticsBackend
// without touching game code. Two backends come with the engine:
// - FileAnalyticsBackend (what the game's hosts hand their scene): appends one JSON object per
// call, one line each, to
//   "analytics.jsonl" in the persistent data folder. The file is opened and closed per call
//   (reports are rare), so a crash never loses more than the call it interrupted.
// - NullAnalyticsBackend (a platform's default): sends nothing and records every call, which
//   tests read.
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

}  // namespace gf
