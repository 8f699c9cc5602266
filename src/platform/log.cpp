/*
 * Sends log lines to one replaceable sink, or to stderr while that sink is empty; ScopedLogCapture
 * installs its own and restores the old one.
 */
#include "platform/log.h"

#include <cstdio>

namespace gf {

namespace {
// Built on first use, so code that logs during static initialisation finds it ready.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "log";
}
}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Log::Exception(std::string_view message) {
    Write(LogLevel::Exception, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& sink = CurrentSink();
    if (sink) {
        sink(LogEntry{level, std::string(message)});
        return;
    }
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s: %.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    auto previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

// The sink holds this object's address, and captures must end in reverse order because each
// restores the sink it replaced.
ScopedLogCapture::ScopedLogCapture() {
    previous_ = Log::SetSink([this](const LogEntry& e) { entries_.push_back(e); });
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::SetSink(std::move(previous_));
}

// Matches the whole message, not a part of it.
bool ScopedLogCapture::Contains(LogLevel level, std::string_view message) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message == message) return true;
    return false;
}

int ScopedLogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

}  // namespace gf
