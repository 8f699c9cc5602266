/*
 * Tests the format that joins a save and its optional extras in one file: a known first line, then
 * for each file a head with name and size, the contents and a newline. Backups are written and
 * read back, a bare save is accepted as it is, damaged or foreign bytes are refused with a
 * message, and a backup is gathered from the data folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/FarmBackup.h"
#include "core/SaveLoadController.h"
#include "platform/files.h"

namespace gf {
namespace {

using namespace std::string_literals;

// The size counts the contents alone, not the newline after them: a one-byte file is its head with
// size 1, then "a\n".
std::string Head(const std::string& name, size_t size) {
    return name + " " + std::to_string(size) + "\n";
}

const std::string kSave = SaveLoadController::saveFileName;
const std::string kExtras = SaveLoadController::extrasFileName;
const std::string kFirst(FarmBackup::kFirstLine);

TEST(FarmBackupTest, ABackupReadsBackAsTheFilesItWasMadeOf) {
    // Missing extras and empty extras are separate cases and must stay distinct. The last case
    // puts a first line and a head inside the contents, which only reading by size gets through.
    const struct {
        const char* what;
        std::string save;
        std::optional<std::string> extras;
    } cases[] = {
        {"a save alone", "\0\x01save\nwith\nlines "s, std::nullopt},
        {"a save and its extras", "save bytes", std::string("{\"streak\": 2}\n")},
        {"empty extras", "save", std::string()},
        {"bytes that look like a head", kFirst + Head(kExtras, 3), std::string(kFirst)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FarmBackup backup{c.save, c.extras};
        std::string error;
        auto back = FarmBackup::Read(backup.Bytes(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->save, c.save);
        EXPECT_EQ(back->extras, c.extras);
    }
}

TEST(FarmBackupTest, AFileWithoutTheFirstLineIsASaveAlone) {
    // The s suffix keeps the zero bytes; as a plain C string this would end at the first one and
    // be empty.
    const std::string old = "\0\x01\x00\x00 a save from before the backups held two files"s;
    std::string error;
    auto back = FarmBackup::Read(old, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->save, old);
    EXPECT_FALSE(back->extras);
}

TEST(FarmBackupTest, AnythingButTheKnownFilesWhole) {
    const std::string both = FarmBackup{"save", std::string("extras")}.Bytes();
    // The first four cases spoil a valid backup by cutting or adding bytes; the others are put
    // together by hand from the first line and heads. The size of twenty nines does not fit in 64
    // bits, so reading the number itself has to notice the overflow.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut in the save", both.substr(0, kFirst.size() + 20)},
        {"cut in a head", both.substr(0, kFirst.size() + 5)},
        {"the last newline gone", both.substr(0, both.size() - 1)},
        {"bytes left over", both + "x"},
        {"a file the game does not know", kFirst + Head("passwd", 1) + "x\n"},
        {"a path for a name", kFirst + Head("../" + kSave, 1) + "x\n"},
        {"the save twice", kFirst + Head(kSave, 1) + "a\n" + Head(kSave, 1) + "b\n"},
        {"extras without a save", kFirst + Head(kExtras, 2) + "{}\n"},
        {"nothing after the first line", kFirst},
        {"a size that is no number", kFirst + kSave + " 1e3\nx\n"},
        {"a negative size", kFirst + kSave + " -1\nx\n"},
        {"no size", kFirst + kSave + " \n\n"},
        {"a size past every bound", kFirst + kSave + " 99999999999999999999\nx\n"},
        {"extras larger than the game reads",
         kFirst + Head(kSave, 1) + "x\n" + Head(kExtras, SaveLoadController::kMostExtrasBytes + 1)},
        {"a size larger than the file", kFirst + Head(kSave, 1000) + "x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(FarmBackup::Read(c.bytes, error));
        // A refusal has to come with a reason as well as an empty result.
        EXPECT_NE(error, "");
    }
}

TEST(FarmBackupTest, TheFarmInTheDataFolderIsItsSaveAndTheExtrasTheGameCanRead) {
    ScopedNullFiles files;
    EXPECT_FALSE(FarmBackup::OfDataFolder());  // nothing saved yet
    files->Put(SaveLoadController::SavePath(), "the save");
    auto alone = FarmBackup::OfDataFolder();
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->save, "the save");
    EXPECT_FALSE(alone->extras);
    files->Put(SaveLoadController::ExtrasPath(), "{}");
    auto both = FarmBackup::OfDataFolder();
    ASSERT_TRUE(both);
    EXPECT_EQ(both->extras, std::optional<std::string>("{}"));
    // One byte over the limit. Here the extras are dropped and the save still makes a backup,
    // whereas Read refuses a whole backup whose head announces extras of this size.
    files->Put(SaveLoadController::ExtrasPath(),
               std::string(SaveLoadController::kMostExtrasBytes + 1, ' '));
    auto tooLarge = FarmBackup::OfDataFolder();
    ASSERT_TRUE(tooLarge);
    EXPECT_FALSE(tooLarge->extras);
}

}  // namespace
}  // namespace gf
