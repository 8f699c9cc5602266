/*
 * Checks the extras, a JSON file that stands beside the farm record and holds what the record does
 * not, such as the day's orders and the crop bonuses. Some tests go through SaveLoadController and
 * real files in a temporary folder, others just through the text with Serialize and Deserialize.
 * What ties them together is that the farm does not depend on the extras: when they are missing or
 * unreadable their load gives null, and the record still loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameExtras.h"
#include "core/SaveLoadController.h"
#include "platform/log.h"
#include "support/FileBytes.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed when the statement ends and the file can
// be read or moved at once. A file already there is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(GameExtrasTest, SavedExtrasLoadBackBesideTheRecord) {
    TempDataFolder folder;
    GameData farm;
    farm.money = 1234;
    GameExtras extras;
    // A half is exact in a double, so the check below can be exact too and shows a clock that lost
    // its fraction on the way through the text.
    extras.lastSaveWallClock = 1798848000.5;
    extras.decorations = {{"lights", 1}, {"trophy", 4}};
    SaveLoadController::SaveData(farm);
    SaveLoadController::SaveExtras(extras);

    auto back = SaveLoadController::LoadExtras();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->lastSaveWallClock, 1798848000.5);
    EXPECT_EQ(back->decorations, extras.decorations);
    EXPECT_EQ(SaveLoadController::LoadData()->money, 1234);
    EXPECT_EQ(fs::path(SaveLoadController::ExtrasPath()).parent_path(),
              fs::path(SaveLoadController::SavePath()).parent_path());
}

// One bad member is enough to refuse the whole file; nothing is taken over from the rest of it.
// The texts run from broken syntax over wrong types to numbers out of range.
TEST(GameExtrasTest, AnUnreadableExtrasFileIsKeptAsideAndTheFarmStillLoads) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"not JSON", "{\"lastSaveWallClock\": "},
        {"not an object", "[1, 2]"},
        {"wrong kind", "{\"lastSaveWallClock\": \"yesterday\"}"},
        {"negative clock", "{\"lastSaveWallClock\": -5}"},
        {"other format", "{\"format\": 99}"},
        {"orders not a list", "{\"orders\": {}}"},
        {"four orders", "{\"orders\": [{}, {}, {}, {}]}"},
        {"unknown order", "{\"orders\": [{\"kind\": \"dance\"}]}"},
        {"negative progress", "{\"orders\": [{\"progress\": -1}]}"},
        {"half a crop", "{\"orders\": [{\"target\": 2.5}]}"},
        {"streak of words", "{\"streak\": \"long\"}"},
        {"bonuses not a list", "{\"cropBonuses\": {}}"},
        {"decorations as a list", "{\"decorations\": [\"lights\"]}"},
        {"a decoration counted in words", "{\"decorations\": {\"lights\": \"one\"}}"},
        {"half a trophy", "{\"decorations\": {\"trophy\": 1.5}}"},
        {"fewer than none", "{\"decorations\": {\"trophy\": -1}}"},
        {"more trophies than a yard holds", "{\"decorations\": {\"trophy\": 1e9}}"},
        {"bonus without its cell", "{\"cropBonuses\": [{\"level\": 0, \"multiplier\": 1.5}]}"},
        {"bonus below none",
         "{\"cropBonuses\": [{\"level\": 0, \"row\": 1, "
         "\"column\": 2, \"multiplier\": 0.5}]}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        GameData farm;
        farm.money = 55;
        SaveLoadController::SaveData(farm);
        WriteFile(SaveLoadController::ExtrasPath(), c.text);
        ScopedLogCapture log;
        EXPECT_EQ(SaveLoadController::LoadExtras(), nullptr);
        // The number is 1 each time because every case has a new folder.
        const std::string kept = SaveLoadController::ExtrasPath() + ".unreadable-1";
        EXPECT_EQ(ReadFileBytes(kept), c.text);
        EXPECT_TRUE(log.Contains(LogLevel::Info,
                                 "The extras file could not be read and was kept as " + kept));
        EXPECT_FALSE(fs::exists(SaveLoadController::ExtrasPath()));
        ASSERT_NE(SaveLoadController::LoadData(), nullptr);
        EXPECT_EQ(SaveLoadController::LoadData()->money, 55);
        // The next save point writes fresh extras beside the kept file.
        SaveLoadController::SaveExtras(GameExtras{});
        EXPECT_NE(SaveLoadController::LoadExtras(), nullptr);
        EXPECT_EQ(ReadFileBytes(kept), c.text);
    }
}

TEST(GameExtrasTest, TheDaysOrdersComeBackAsTheyWere) {
    GameExtras extras;
    extras.ordersDay = 20820;
    extras.streak = 4;
    extras.orders = {{DailyOrder::Kind::Harvest, "Stick", 20, 7, 6100, false},
                     {DailyOrder::Kind::Fill, "", 3, 3, 6100, true},
                     {DailyOrder::Kind::Earn, "", 2000, 150, 6100, false}};
    std::string error;
    auto back = GameExtras::Deserialize(extras.Serialize(), error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->ordersDay, 20820);
    EXPECT_EQ(back->streak, 4);
    // Covers the order members that have no check of their own.
    EXPECT_EQ(back->Serialize(), extras.Serialize());
    ASSERT_EQ(back->orders.size(), 3u);
    EXPECT_EQ(back->orders[0].crop, "Stick");
    EXPECT_EQ(back->orders[0].progress, 7);
    EXPECT_TRUE(back->orders[1].done);
    EXPECT_EQ(back->orders[2].kind, DailyOrder::Kind::Earn);
}

// A crop's bonus is kept by its farm and its start cell, and comes back from the file as it was.
TEST(GameExtrasTest, KeptCropBonusesComeBackByFarmAndCell) {
    GameExtras extras;
    extras.KeepCropBonus(0, Coord(1, 2), 1.5f);
    // The keys differ from the first in one respect each, here row and column swapped, next the
    // farm, so a lookup that left out a part would give the wrong bonus.
    extras.KeepCropBonus(0, Coord(2, 1), 1.75f);
    extras.KeepCropBonus(3, Coord(1, 2), 1.6f);
    // A multiplier of 0.5 is also among the texts refused above, so keeping one here would make
    // the next load lose all the extras.
    extras.KeepCropBonus(0, Coord(4, 4), 0.5f);  // no bonus of ours; not kept
    std::string error;
    auto back = GameExtras::Deserialize(extras.Serialize(), error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->cropBonuses.size(), 3u);
    EXPECT_EQ(back->KeptCropBonus(0, Coord(1, 2)), 1.5f);
    EXPECT_EQ(back->KeptCropBonus(0, Coord(2, 1)), 1.75f);
    // 1.6 is not exact in binary, so getting the same float back needs enough digits in the text.
    EXPECT_EQ(back->KeptCropBonus(3, Coord(1, 2)), 1.6f);
    EXPECT_EQ(back->KeptCropBonus(1, Coord(1, 2)), std::nullopt);
    EXPECT_EQ(back->KeptCropBonus(0, Coord(4, 4)), std::nullopt);
    back->ForgetCropBonus(0, Coord(1, 2));
    EXPECT_EQ(back->KeptCropBonus(0, Coord(1, 2)), std::nullopt);
    EXPECT_EQ(back->KeptCropBonus(3, Coord(1, 2)), 1.6f);
    // An extras file of an older build has none.
    auto old = GameExtras::Deserialize("{\"format\": 1, \"streak\": 2}", error);
    ASSERT_NE(old, nullptr) << error;
    EXPECT_TRUE(old->cropBonuses.empty());
}

// A missing file is the normal state of a new farm, unlike an unreadable one: null, and no
// exception in the log.
TEST(GameExtrasTest, NoExtrasFileIsNoExtrasAndNoComplaint) {
    TempDataFolder folder;
    ScopedLogCapture log;
    EXPECT_EQ(SaveLoadController::LoadExtras(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

TEST(GameExtrasTest, ClearingTheSaveClearsItsExtras) {
    TempDataFolder folder;
    SaveLoadController::SaveData(GameData{});
    SaveLoadController::SaveExtras(GameExtras{});
    // Both files have to go together, or a new farm would start with the old one's streak and
    // bonuses.
    SaveLoadController::RemoveGameData();
    EXPECT_FALSE(fs::exists(SaveLoadController::SavePath()));
    EXPECT_FALSE(fs::exists(SaveLoadController::ExtrasPath()));
}

TEST(GameExtrasTest, MissingMembersTakeTheirDefaults) {
    std::string error;
    // No member is required, not even `format`, though a wrong format such as 99 is refused.
    auto extras = GameExtras::Deserialize("{}", error);
    ASSERT_NE(extras, nullptr) << error;
    EXPECT_EQ(extras->lastSaveWallClock, 0);
}

}  // namespace
}  // namespace gf
