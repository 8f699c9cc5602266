/*
 * Turns each analytics call into a record: the null backend keeps it in memory, and the file
 * backend appends it to disk as one line of JSON. In the file backend a public call builds its
 * text through Line, which stamps the time and the call's name, and passes it to Append, the one
 * place that writes. Neither backend checks the order of calls, so a session end with no start
 * before it is recorded like any other.
 */
#include "platform/analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/application.h"
#include "platform/log.h"

namespace gf {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

// ---------------------------------------------------------------------------------------------
void NullAnalyticsBackend::Initialize() {
    calls_.push_back({AnalyticsCallKind::Initialize});
}

void NullAnalyticsBackend::SetBuildVersion(std::string_view version) {
    // The empty braces fill the status slot with zero, which is Start, so that the version lands
    // in the text.
    calls_.push_back({AnalyticsCallKind::SetBuildVersion, {}, std::string(version)});
}

void NullAnalyticsBackend::StartSession() {
    calls_.push_back({AnalyticsCallKind::StartSession});
}

void NullAnalyticsBackend::EndSession() {
    calls_.push_back({AnalyticsCallKind::EndSession});
}

void NullAnalyticsBackend::NewProgressionEvent(ProgressionStatus status,
                                               std::string_view progression) {
    calls_.push_back({AnalyticsCallKind::ProgressionEvent, status, std::string(progression)});
}

int NullAnalyticsBackend::Count(AnalyticsCallKind kind) const {
    int n = 0;
    for (const auto& c : calls_)
        if (c.kind == kind) ++n;
    return n;
}

std::vector<std::string> NullAnalyticsBackend::Progressions(ProgressionStatus status) const {
    std::vector<std::string> out;
    // The kind must be tested too: the other calls also carry Start as their status, so without it
    // a query for Start would return the build version among the progressions.
    for (const auto& c : calls_)
        if (c.kind == AnalyticsCallKind::ProgressionEvent && c.status == status)
            out.push_back(c.text);
    return out;
}

// ---------------------------------------------------------------------------------------------
namespace {

// UTC with milliseconds, e.g. 2024-05-01T12:00:00.250Z: sortable and unambiguous across zones.
std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two always belong together: 1714564800250
    // ms leaves 250.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[96];  // room for any int the fields could hold, so nothing is cut
    // tm_year counts from 1900 and tm_mon from 0, so May 2024 is held as 124 and 4.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return buffer;
}

std::string Line(std::string_view call, nlohmann::json fields = nlohmann::json::object()) {
    nlohmann::json line = {{"time", UtcTimestamp()}, {"call", call}};
    // The given fields win over the two set above, so one named "time" or "call" would replace the
    // stamp.
    line.update(fields);
    // Replace rather than throw on text that is not valid UTF-8: a report is never worth a crash.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string FileAnalyticsBackend::FilePath() {
    return Application::PersistentDataPath() + "/" + kFileName;
}

void FileAnalyticsBackend::Append(const std::string& jsonLine) {
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    if (out) out << jsonLine << '\n';
    if (out) {
        // A success rearms the message: two failures, a success and another failure log twice.
        reportedFailure_ = false;
        return;
    }
    // Once per run of failures, so a read-only folder does not flood the log.
    if (!reportedFailure_) Log::Error("Could not write analytics to " + FilePath());
    reportedFailure_ = true;
}

void FileAnalyticsBackend::Initialize() {
    Append(Line("initialize"));
}

void FileAnalyticsBackend::SetBuildVersion(std::string_view version) {
    Append(Line("set_build_version", {{"version", version}}));
}

void FileAnalyticsBackend::StartSession() {
    Append(Line("start_session"));
}

void FileAnalyticsBackend::EndSession() {
    Append(Line("end_session"));
}

void FileAnalyticsBackend::NewProgressionEvent(ProgressionStatus status,
                                               std::string_view progression) {
    Append(Line("progression",
                {{"status", ProgressionStatusName(status)}, {"progression", progression}}));
}

}  // namespace gf
