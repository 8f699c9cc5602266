// A process killed at any moment of a save leaves a file that loads as a whole record: the
// previous one or the new one, never a part of either and never nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "platform/log.h"
#include "support/FileBytes.h"
#include "support/SaveRecords.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

// A rich record with a long player name: the name costs little to encode, so most of a save
// is spent writing, flushing and renaming the file, which is where a kill can do harm.
GameData LongRecord(int32_t money, char fill, size_t nameBytes) {
    GameData d = MakeSaveRecord("rich");
    d.money = money;
    d.playerName = std::string(nameBytes, fill);
    return d;
}

TEST(SaveKillTest, KilledSaverAlwaysLeavesAWholeRecord) {
    TempDataFolder folder;
    // The two records differ in length as well as in content, so a file cut short or
    // half-overwritten matches neither.
    const GameData first = LongRecord(1, 'a', 1 << 20);
    const GameData second = LongRecord(2, 'b', 3 << 18);
    const std::string firstBytes = GameDataSerializer::Serialize(first);
    const std::string secondBytes = GameDataSerializer::Serialize(second);

    // The quickest of a few saves sets the window in which the kills land.
    long oneSave = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SaveLoadController::SaveData(first);
        const long took = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::steady_clock::now() - start)
                                                .count());
        oneSave = i == 0 ? took : std::min(oneSave, took);
    }
    ASSERT_EQ(ReadFileBytes(SaveLoadController::SavePath()), firstBytes);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", one save " + std::to_string(oneSave) + " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, 3 * oneSave);

    int interrupted = 0;  // kills that left a save's unfinished temporary file behind
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that stopped early
            ::close(ready[0]);
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(1);
            for (int i = 0;; ++i) SaveLoadController::SaveData(i % 2 ? first : second);
        }
        ::close(ready[1]);
        char go = 0;
        const bool started = ::read(ready[0], &go, 1) == 1;
        ::close(ready[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const std::string onDisk = ReadFileBytes(SaveLoadController::SavePath());
        ASSERT_TRUE(onDisk == firstBytes || onDisk == secondBytes)
            << "a file of " << onDisk.size() << " bytes after the kill";
        ScopedLogCapture log;
        std::shared_ptr<GameData> loaded = SaveLoadController::LoadData();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->money, onDisk == firstBytes ? 1 : 2);
        EXPECT_EQ(log.Count(LogLevel::Exception), 0);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename() != SaveLoadController::saveFileName) {
                ++interrupted;
                fs::remove(entry.path());  // so the next round counts only its own
            }
    }
    // Without kills inside the file writing this test would prove nothing.
    EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace gf
