#include <gtest/gtest.h>

#include <string>

#include "app/FarmRestore.h"
#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "platform/files.h"
#include "support/SaveRecords.h"

namespace gf {
namespace {

TEST(FarmRestoreTest, AFileIsTakenOnlyWhenItLoadsAsASaveAndNothingOfTheCheckStays) {
    ScopedNullFiles files;
    const std::string farm = GameDataSerializer::Serialize(MakeSaveRecord("rich"));
    const struct {
        const char* what;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"a save", farm, true},
        {"an empty file", "", false},
        {"a picture", "\xff\xd8\xff\xe0 not a farm", false},
        {"a save cut short", farm.substr(0, farm.size() / 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = FarmRestore::Check(c.bytes);
        EXPECT_EQ(error.empty(), c.taken) << error;
        EXPECT_TRUE(files->files().empty());
    }
}

TEST(FarmRestoreTest, EachFarmReplacedIsKeptAsideUnderTheNextName) {
    ScopedNullFiles files;
    const std::string save = SaveLoadController::SavePath();
    std::string kept, error;
    ASSERT_TRUE(FarmRestore::Replace(save, "first farm", kept, error)) << error;
    EXPECT_EQ(kept, "");  // nothing to keep in a fresh browser
    ASSERT_TRUE(FarmRestore::Replace(save, "second farm", kept, error)) << error;
    EXPECT_EQ(kept, save + ".kept-1");
    ASSERT_TRUE(FarmRestore::Replace(save, "third farm", kept, error)) << error;
    EXPECT_EQ(kept, save + ".kept-2");
    EXPECT_EQ(files->files().at(save), "third farm");
    EXPECT_EQ(files->files().at(save + ".kept-1"), "first farm");
    EXPECT_EQ(files->files().at(save + ".kept-2"), "second farm");
}

TEST(FarmRestoreTest, AStepThatFailsLosesNoFarm) {
    using Step = NullFilesBackend::Step;
    for (Step step : {Step::Move, Step::Write, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        ScopedNullFiles files;
        const std::string save = SaveLoadController::SavePath();
        files->Put(save, "the farm played");
        files->Fail(step, "No space left on device");
        std::string kept, error;
        EXPECT_FALSE(FarmRestore::Replace(save, "the restored farm", kept, error));
        EXPECT_NE(error, "");
        // The farm played is where it was, or kept under the name the player is told.
        const std::string& where = kept.empty() ? save : kept;
        EXPECT_EQ(files->files().at(where), "the farm played");
    }
}

}  // namespace
}  // namespace gf
