// Swallows the log while it lives, so a benchmark's table stays readable (a bare sound
// controller, for one, says at every planting that it has no clips).
#pragma once

#include "platform/log.h"

namespace gf {

struct QuietLog {
    QuietLog() : previous(Log::SetSink([](const LogEntry&) {})) {}
    ~QuietLog() { Log::SetSink(previous); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    Log::Sink previous;
};

}  // namespace gf
