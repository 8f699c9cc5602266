// The game's log: information, error and exception lines into one sink.
//
// The default sink writes to stderr ("info: ...", "error: ...", "exception: ..."). Tests
// capture lines with ScopedLogCapture; the browser build sends them to the page's console.
// Nothing else should replace the sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

enum class LogLevel { Info, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns the previous sink; an empty sink restores the default.
    static Sink SetSink(Sink sink);
};

// Collects every line logged while it lives (and still forwards nothing to stderr).
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(LogLevel level, std::string_view message) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
};

}  // namespace gf
