/*
 * Tests restoring a farm in its two steps. Check decides from the bytes alone whether a file can
 * be taken and hands out the save and extras to restore; Replace then puts a farm in place and
 * keeps the old one aside. The first must leave no file behind, and the second must not lose the
 * farm played even when a file operation fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/FarmRestore.h"
#include "core/GameDataSerializer.h"
#include "core/GameExtras.h"
#include "core/SaveLoadController.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/SaveRecords.h"

namespace gf {
namespace {

TEST(FarmRestoreTest, AFileIsTakenOnlyWhenItsSaveLoadsAndNothingOfTheCheckStays) {
    ScopedNullFiles files;
    // A real serialized record, since the check has to load the save; the cut copies below show
    // that half of one is refused.
    const std::string farm = GameDataSerializer::Serialize(MakeSaveRecord("rich"));
    GameExtras extras;
    extras.streak = 5;
    const std::string kept = extras.Serialize();
    // A bad save refuses the whole file, while bad extras are only left out and noted: the two
    // noted cases are the ones whose save loads but whose extras do not. The backup cut to
    // farm.size() bytes ends inside its save, because the first line and the head take up part of
    // that length.
    const struct {
        const char* what;
        std::string bytes;
        bool taken;
        std::optional<std::string> extras;  // what is restored beside the save
        bool noted;                         // the player's extras were left out
    } cases[] = {
        {"a save alone", farm, true, std::nullopt, false},
        {"a backup of a save alone", FarmBackup{farm, std::nullopt}.Bytes(), true, std::nullopt,
         false},
        {"a backup with its extras", FarmBackup{farm, kept}.Bytes(), true, kept, false},
        {"a backup with extras that are not the game's",
         FarmBackup{farm, std::string("{\"streak\": \"many\"}")}.Bytes(), true, std::nullopt, true},
        {"a backup with extras cut short", FarmBackup{farm, kept.substr(0, 9)}.Bytes(), true,
         std::nullopt, true},
        {"a backup whose save is cut short",
         FarmBackup{farm.substr(0, farm.size() / 2), kept}.Bytes(), false, std::nullopt, false},
        {"a backup cut short", FarmBackup{farm, kept}.Bytes().substr(0, farm.size()), false,
         std::nullopt, false},
        {"an empty file", "", false, std::nullopt, false},
        {"a picture", "\xff\xd8\xff\xe0 not a farm", false, std::nullopt, false},
        {"a save cut short", farm.substr(0, farm.size() / 2), false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FarmBackup checked;
        std::string note;
        const std::string error = FarmRestore::Check(c.bytes, checked, note);
        EXPECT_EQ(error.empty(), c.taken) << error;
        // For a refused file only the error counts; the test expects nothing of checked or note.
        if (c.taken) {
            EXPECT_EQ(checked.save, farm);
            EXPECT_EQ(checked.extras, c.extras);
            EXPECT_EQ(!note.empty(), c.noted) << note;
        }
        // Checked for taken and refused files alike.
        EXPECT_TRUE(files->files().empty());
    }
}

TEST(FarmRestoreTest, EachFarmReplacedIsKeptAsideUnderTheNextNameWithItsOwnExtras) {
    ScopedNullFiles files;
    const std::string save = SaveLoadController::SavePath();
    const std::string extras = SaveLoadController::ExtrasPath();
    std::string kept, error;
    ASSERT_TRUE(FarmRestore::Replace(save, extras, {"first farm", std::string("first extras")},
                                     kept, error))
        << error;
    EXPECT_EQ(kept, "");  // nothing to keep in a fresh browser
    ASSERT_TRUE(FarmRestore::Replace(save, extras, {"second farm", std::nullopt}, kept, error))
        << error;
    // The number belongs to the farm moved away, not the one arriving: restoring the second farm
    // keeps the first as kept-1.
    EXPECT_EQ(kept, save + ".kept-1");
    // A farm restored without extras does not play with the ones of the farm it replaced.
    EXPECT_EQ(files->files().count(extras), 0u);
    ASSERT_TRUE(FarmRestore::Replace(save, extras, {"third farm", std::string("third extras")},
                                     kept, error))
        << error;
    EXPECT_EQ(kept, save + ".kept-2");
    EXPECT_EQ(files->files().at(save), "third farm");
    EXPECT_EQ(files->files().at(extras), "third extras");
    // The first farm's save and extras share the number 1, so they can be found together. The
    // second had no extras, so only its save is looked for under number 2.
    EXPECT_EQ(files->files().at(save + ".kept-1"), "first farm");
    EXPECT_EQ(files->files().at(extras + ".kept-1"), "first extras");
    EXPECT_EQ(files->files().at(save + ".kept-2"), "second farm");
}

TEST(FarmRestoreTest, AStepThatFailsLosesNoFarm) {
    using Step = NullFilesBackend::Step;
    // Each kind of file operation fails in turn on a fresh set of files, since how far Replace got
    // decides whether the old farm is still in place or already aside.
    for (Step step : {Step::Move, Step::Write, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        ScopedNullFiles files;
        ScopedLogCapture log;
        const std::string save = SaveLoadController::SavePath();
        files->Put(save, "the farm played");
        files->Fail(step, "No space left on device");
        std::string kept, error;
        // No extras are put beside the old save, so that save is the one file at stake.
        EXPECT_FALSE(FarmRestore::Replace(save, SaveLoadController::ExtrasPath(),
                                          {"the restored farm", std::string("its extras")}, kept,
                                          error));
        EXPECT_NE(error, "");
        // The farm played is where it was, or kept under the name the player is told.
        const std::string& where = kept.empty() ? save : kept;
        // at throws when the name is missing, so a lost farm fails the test.
        EXPECT_EQ(files->files().at(where), "the farm played");
    }
}

}  // namespace
}  // namespace gf
