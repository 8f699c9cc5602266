#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "platform/log.h"
#include "platform/nrbf.h"
#include "support/FileBytes.h"
#include "support/SaveRecords.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class SaveRoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SaveRoundTripTest, LoadGivesBackEveryMemberAndItsBookkeeping) {
    TempDataFolder folder;
    const GameData saved = MakeSaveRecord(GetParam());
    ScopedLogCapture log;
    SaveLoadController::SaveData(saved);
    std::shared_ptr<GameData> loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(CanonicalSaveText(*loaded), CanonicalSaveText(saved));
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Nothing but the save file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Records, SaveRoundTripTest, ::testing::ValuesIn(SaveRecordNames()));

TEST(SaveLoadControllerTest, RichRecordKeepsCropsThatShareCellsWithTheirKey) {
    TempDataFolder folder;
    SaveLoadController::SaveData(MakeSaveRecord("rich"));
    auto loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr);
    const auto* crop = loaded->ItemObjects->Find(Coord(9, 6));
    ASSERT_NE(crop, nullptr);
    ASSERT_TRUE((*crop)->UsedCells);
    EXPECT_EQ((*(*crop)->UsedCells)[0], Coord(9, 6));
    EXPECT_TRUE((*crop)->ItemType == Type::Named("Ribs"));
    EXPECT_EQ(loaded->ItemObjects->Find(Coord(6, 4)), nullptr);  // removed before the save
}

TEST(SaveLoadControllerTest, PathIsBuiltFromTheDataFolderEachTime) {
    TempDataFolder first;
    EXPECT_EQ(SaveLoadController::SavePath(), first.path() + "/Quendale.tarvo");
    {
        TempDataFolder second;
        SaveLoadController::SaveData(GameData());
        EXPECT_TRUE(fs::exists(second.File("Quendale.tarvo")));
    }
    Application::SetPersistentDataPath(first.path());
    EXPECT_FALSE(fs::exists(first.File("Quendale.tarvo")));
}

TEST(SaveLoadControllerTest, MissingFileLoadsAsNothing) {
    TempDataFolder folder;
    ScopedLogCapture log;
    EXPECT_EQ(SaveLoadController::LoadData(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "There is no saved file"));
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

TEST(SaveLoadControllerTest, SavingNothingLogsAndLeavesTheFile) {
    TempDataFolder folder;
    GameData d;
    d.money = 99;
    SaveLoadController::SaveData(d);
    const std::string before = ReadFileBytes(SaveLoadController::SavePath());
    ScopedLogCapture log;
    SaveLoadController::SaveData(static_cast<const GameData*>(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no Game Data to save!"));
    EXPECT_EQ(ReadFileBytes(SaveLoadController::SavePath()), before);
}

TEST(SaveLoadControllerTest, FailedSaveLogsAndKeepsThePreviousFile) {
    TempDataFolder folder;
    GameData old;
    old.money = 1234;
    SaveLoadController::SaveData(old);
    const std::string before = ReadFileBytes(SaveLoadController::SavePath());
    // A folder where the temporary file must go makes the write fail, even for root.
    fs::create_directory(SaveLoadController::SavePath() + ".tmp");
    GameData next;
    next.money = 5678;
    ScopedLogCapture log;
    SaveLoadController::SaveData(next);
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    EXPECT_EQ(ReadFileBytes(SaveLoadController::SavePath()), before);
    fs::remove(SaveLoadController::SavePath() + ".tmp");
    auto loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->money, 1234);
}

TEST(SaveLoadControllerTest, SaveIntoAFolderThatIsGoneLogsAndCarriesOn) {
    TempDataFolder folder;
    Application::SetPersistentDataPath("/proc/grillfield-cannot-exist");
    ScopedLogCapture log;
    SaveLoadController::SaveData(GameData());
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    Application::SetPersistentDataPath(folder.path());
}

// A valid stream whose root is a plain string, and one whose root is a Coord.
std::string StreamWithRoot(bool coord) {
    std::string out;
    NrbfWriter w(out);
    w.Header(1);
    if (coord) {
        w.Library(2, GameDataSerializer::kLibraryName);
        NrbfClass c;
        c.name = "Coord";
        c.libraryId = 2;
        c.memberNames = {"Row", "Column"};
        c.memberTypes = {NrbfMemberType::Of(NrbfPrimitive::Int32),
                         NrbfMemberType::Of(NrbfPrimitive::Int32)};
        w.ClassWithMembersAndTypes(1, c);
        w.Int32(3);
        w.Int32(4);
    } else {
        w.ObjectString(1, "GameData");
    }
    w.MessageEnd();
    return out;
}

struct BadFileCase {
    const char* name;
    std::string bytes;
};

std::vector<BadFileCase> BadFiles() {
    std::string rich = GameDataSerializer::Serialize(MakeSaveRecord("rich"));
    return {{"empty", ""},
            {"garbage", "this is not a save file at all, just some words"},
            {"truncated", rich.substr(0, rich.size() / 2)},
            {"no message end", rich.substr(0, rich.size() - 1)},
            {"string root", StreamWithRoot(false)},
            {"coord root", StreamWithRoot(true)}};
}

TEST(SaveLoadControllerTest, UnreadableFilesLoadAsNothingAndStayInPlace) {
    for (const BadFileCase& c : BadFiles()) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        WriteFile(SaveLoadController::SavePath(), c.bytes);
        ScopedLogCapture log;
        EXPECT_EQ(SaveLoadController::LoadData(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Exception), 1);
        EXPECT_EQ(ReadFileBytes(SaveLoadController::SavePath()), c.bytes);
    }
}

TEST(SaveLoadControllerTest, RemoveTwiceSaysThereIsNothingTheSecondTime) {
    TempDataFolder folder;
    SaveLoadController::SaveData(GameData());
    ScopedLogCapture log;
    SaveLoadController::RemoveGameData();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Save Data Deleted."));
    EXPECT_FALSE(fs::exists(SaveLoadController::SavePath()));
    log.Clear();
    SaveLoadController::RemoveGameData();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "there is no gamedata."));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace gf
