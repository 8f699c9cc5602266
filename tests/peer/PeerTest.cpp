// Both directions against Mono's BinaryFormatter, over the shared table of records: what Mono
// writes, Grillfield loads (and would have written byte for byte); what Grillfield saves, Mono
// reads back to the same record.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "platform/log.h"
#include "support/FileBytes.h"
#include "support/SaveRecords.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// Runs the peer with `args`; returns its stdout, and its exit status in `status`.
std::string Peer(const std::string& args, int& status) {
    const std::string command =
        std::string(GRILLFIELD_MONO) + " " + GRILLFIELD_PEER_EXE + " " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return {};
    }
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    status = ::pclose(p);
    return out;
}

class PeerTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PeerTest, GrillfieldLoadsWhatMonoWrote) {
    TempDataFolder folder;
    int status;
    std::string out = Peer("write " + GetParam() + " " + SaveLoadController::SavePath(), status);
    ASSERT_EQ(status, 0) << out;
    ScopedLogCapture log;
    std::shared_ptr<GameData> loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
    const GameData expected = MakeSaveRecord(GetParam());
    EXPECT_EQ(CanonicalSaveText(*loaded), CanonicalSaveText(expected));
    // And Grillfield writes the very bytes the binary formatter wrote.
    EXPECT_TRUE(ReadFileBytes(SaveLoadController::SavePath()) ==
                GameDataSerializer::Serialize(expected));
}

TEST_P(PeerTest, MonoLoadsWhatGrillfieldSaved) {
    TempDataFolder folder;
    const GameData record = MakeSaveRecord(GetParam());
    SaveLoadController::SaveData(record);
    int status;
    std::string out = Peer("dump " + SaveLoadController::SavePath(), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out, CanonicalSaveText(record));
}

INSTANTIATE_TEST_SUITE_P(Records, PeerTest, ::testing::ValuesIn(SaveRecordNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace gf
