/*
 * Sends the same seven calls to a file backend and to a null backend, then compares what they
 * keep: JSON lines read back from the data folder, or calls held in memory. A third case puts a
 * directory in the file's place to see how failed appends are reported. Each test has a temporary
 * data folder of its own, so a line or file found there comes from that test alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/log.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// A missing file gives an empty list, while a blank or half-written line makes the parser throw
// and so fails the test.
std::vector<nlohmann::json> ReadLines(const std::string& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The order matters: the tests compare by position, with the three progression events at indexes 3
// to 5 of the seven.
void ReportOneOfEach(AnalyticsBackend& analytics) {
    analytics.Initialize();
    analytics.SetBuildVersion("1.2.3");
    analytics.StartSession();
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level 1");
    analytics.NewProgressionEvent(ProgressionStatus::Complete, "Level 1");
    analytics.NewProgressionEvent(ProgressionStatus::Fail, "Level 2");
    analytics.EndSession();
}

TEST(AnalyticsTest, TheFileBackendAppendsOneJsonLinePerCallToTheDataFolder) {
    TempDataFolder folder;
    FileAnalyticsBackend file;
    ReportOneOfEach(file);
    FileAnalyticsBackend again;
    ReportOneOfEach(again);  // a second run appends, it does not overwrite

    auto lines = ReadLines(folder.File("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 14u);
    struct Expected {
        const char* call;
        // Null for calls without a further field; the loop then checks just the call's name and
        // its time.
        const char* key;
        const char* value;
    };
    const Expected expected[] = {
        {"initialize", nullptr, nullptr},          {"set_build_version", "version", "1.2.3"},
        {"start_session", nullptr, nullptr},       {"progression", "progression", "Level 1"},
        {"progression", "progression", "Level 1"}, {"progression", "progression", "Level 2"},
        {"end_session", nullptr, nullptr},
    };
    const char* statuses[] = {"start", "complete", "fail"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const Expected& e = expected[i % 7];
        SCOPED_TRACE(line.dump());
        EXPECT_EQ(line.at("call"), e.call);
        EXPECT_TRUE(line.at("time").is_string());
        if (e.key) {
            EXPECT_EQ(line.at(e.key), e.value);
        }
        if (i % 7 >= 3 && i % 7 <= 5) {
            EXPECT_EQ(line.at("status"), statuses[i % 7 - 3]);
        }
    }
}

TEST(AnalyticsTest, AFolderThatCannotBeWrittenLogsOneErrorAndDoesNotThrow) {
    TempDataFolder folder;
    FileAnalyticsBackend file;
    // A directory where the file should be makes every append fail.
    std::filesystem::create_directories(folder.File("analytics.jsonl"));
    ScopedLogCapture log;
    file.StartSession();
    file.NewProgressionEvent(ProgressionStatus::Start, "Level 1");
    // Two calls fail to append but one error is expected, so a lasting fault does not fill the
    // log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(AnalyticsTest, TheNullBackendRecordsInsteadOfWriting) {
    TempDataFolder folder;
    NullAnalyticsBackend analytics;
    ReportOneOfEach(analytics);
    const std::vector<AnalyticsCall> expected = {
        {AnalyticsCallKind::Initialize},
        {AnalyticsCallKind::SetBuildVersion, {}, "1.2.3"},
        {AnalyticsCallKind::StartSession},
        {AnalyticsCallKind::ProgressionEvent, ProgressionStatus::Start, "Level 1"},
        {AnalyticsCallKind::ProgressionEvent, ProgressionStatus::Complete, "Level 1"},
        {AnalyticsCallKind::ProgressionEvent, ProgressionStatus::Fail, "Level 2"},
        {AnalyticsCallKind::EndSession},
    };
    EXPECT_EQ(analytics.calls(), expected);
    EXPECT_EQ(analytics.Progressions(ProgressionStatus::Fail), std::vector<std::string>{"Level 2"});
    EXPECT_FALSE(std::filesystem::exists(folder.File("analytics.jsonl")));
}

}  // namespace
}  // namespace gf
