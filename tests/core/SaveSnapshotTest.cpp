#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameDataSerializer.h"
#include "core/SaveSnapshot.h"
#include "support/SaveRecords.h"

namespace gf {
namespace {

using Cells = NetDictionary<Coord, std::shared_ptr<MapCellData>>;
using Crops = NetDictionary<Coord, std::shared_ptr<ItemObjectData>>;

std::shared_ptr<NetList<Coord>> CellList(std::vector<Coord> cells) {
    auto list = std::make_shared<NetList<Coord>>();
    for (Coord c : cells) list->Add(c);
    return list;
}

// A record whose objects are shared as only a file from elsewhere shares them: one crop under two
// start cells, one cell list for two crops, one cell object under two keys, one list of levels
// for two events; and dictionaries with removed entries, whose freed slots were filled again.
GameData SharingRecord() {
    GameData d;
    d.money = 77;
    auto cell = std::make_shared<MapCellData>(CellType::Filled);
    d.MapCells->Set({0, 0}, cell);
    d.MapCells->Set({0, 1}, std::make_shared<MapCellData>(CellType::Locked));
    d.MapCells->Set({0, 2}, cell);
    d.MapCells->Set({0, 3}, nullptr);
    d.MapCells->Remove({0, 1});
    d.MapCells->Set({5, 5}, std::make_shared<MapCellData>(CellType::Empty));
    auto cells = CellList({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 3}});
    cells->RemoveAt(4);  // a tail slot that keeps its old value
    auto crop = std::make_shared<ItemObjectData>(cells, Type::Named("Steak"), 12.5f, 40, 3.25f);
    d.ItemObjects->Set({1, 1}, crop);
    d.ItemObjects->Set({9, 9}, crop);
    d.ItemObjects->Set({4, 4}, std::make_shared<ItemObjectData>(cells, Type(), 1, 2, 0.5f));
    d.ItemObjects->Set({6, 6},
                       std::make_shared<ItemObjectData>(nullptr, Type::Named("Patty"), 3, 4, 9));
    d.ItemObjects->Set({7, 7}, nullptr);
    d.ItemObjects->Remove({9, 9});
    d.ItemObjects->Set({8, 8}, crop);
    d.levelEndEventLevels = d.levelStartEventLevels;
    d.AddLevelEvent(3, GameData::EventType::Start);
    d.UnlockedItems->Add("Steak");
    d.UpgradeData->Set("CookingSpeed", 2);
    return d;
}

GameExtras ExtrasWithBonuses() {
    GameExtras extras;
    extras.streak = 4;
    extras.KeepCropBonus(0, {1, 1}, 1.5f);
    extras.KeepCropBonus(2, {3, 4}, 2.0f);
    return extras;
}

TEST(SaveSnapshotTest, WritesTheSameBytesAsTheRecordItWasTakenFrom) {
    struct Case {
        std::string name;
        GameData record;
    };
    std::vector<Case> cases;
    for (const std::string& name : SaveRecordNames()) cases.push_back({name, MakeSaveRecord(name)});
    cases.push_back({"sharing", SharingRecord()});
    GameData noCollections;
    noCollections.MapCells = nullptr;
    noCollections.ItemObjects = nullptr;
    noCollections.UnlockedItems = nullptr;
    noCollections.levelFailEventLevels = nullptr;
    cases.push_back({"null collections", noCollections});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = GameDataSerializer::Serialize(c.record);
        EXPECT_EQ(SaveSnapshot::Take(c.record, nullptr)->RecordBytes(), bytes);
        // What a file read back holds is taken the same way.
        std::string error;
        auto loaded = GameDataSerializer::Deserialize(bytes, error);
        ASSERT_NE(loaded, nullptr) << error;
        EXPECT_EQ(SaveSnapshot::Take(*loaded, nullptr)->RecordBytes(), bytes);
    }
}

TEST(SaveSnapshotTest, KeepsTheRecordAsItWasWhileTheGameGoesOnChangingIt) {
    GameData d = SharingRecord();
    GameExtras extras = ExtrasWithBonuses();
    const std::string recordBytes = GameDataSerializer::Serialize(d);
    const std::string extrasBytes = extras.Serialize();
    auto taken = SaveSnapshot::Take(d, &extras);
    // The extras lent their bonuses and have them back.
    EXPECT_EQ(extras.Serialize(), extrasBytes);

    // The game plays on: money, cells and crops replaced, a crop's own cell list grown, bonuses
    // kept and forgotten.
    d.money = 1;
    d.MapCells->Set({0, 0}, std::make_shared<MapCellData>(CellType::Empty));
    (*d.ItemObjects->Find({1, 1}))->UsedCells->Add({7, 7});
    d.ItemObjects->Set({4, 4}, nullptr);
    d.levelStartEventLevels->Add(9);
    d.UpgradeData->Set("CookingSpeed", 3);
    extras.streak = 5;
    extras.ForgetCropBonus(0, {1, 1});
    extras.KeepCropBonus(0, {2, 2}, 3);

    EXPECT_EQ(taken->RecordBytes(), recordBytes);
    ASSERT_TRUE(taken->HasExtras());
    EXPECT_EQ(taken->ExtrasBytes(), extrasBytes);
    EXPECT_NE(GameDataSerializer::Serialize(d), recordBytes);
}

// Takes reuse the buffers of the snapshots let go of; each still holds its own save alone,
// whether the one before it is still being written or not.
TEST(SaveSnapshotTest, EachTakeHoldsItsOwnSaveAfterTheOnesBefore) {
    GameData big = SharingRecord();
    GameExtras extras = ExtrasWithBonuses();
    struct Step {
        std::string name;
        std::function<void()> play;
        const GameData* record;
        bool withExtras;
    };
    GameData small;
    small.money = 3;
    const std::vector<Step> steps = {
        {"the first", [] {}, &big, true},
        {"unchanged", [] {}, &big, true},
        {"a bonus given",
         [&] {
             extras.KeepCropBonus(1, {2, 2}, 1.25f);
         },
         &big, true},
        {"a bonus forgotten",
         [&] {
             extras.ForgetCropBonus(0, {1, 1});
         },
         &big, true},
        {"a smaller record alone", [] {}, &small, false},
        {"the bonuses traded",
         [&] {
             CropBonuses::Map others{{{0, 9, 9}, 3.0f}};
             extras.cropBonuses.swap(others);
         },
         &small, true},
        {"the bonuses cleared", [&] { extras.cropBonuses.clear(); }, &big, true},
        {"extras replaced", [&] { extras = GameExtras(); }, &big, true},
    };
    std::shared_ptr<const SaveSnapshot> held;  // the last take, as if still being written
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.play();
        auto taken = SaveSnapshot::Take(*step.record, step.withExtras ? &extras : nullptr);
        EXPECT_EQ(taken->RecordBytes(), GameDataSerializer::Serialize(*step.record));
        ASSERT_EQ(taken->HasExtras(), step.withExtras);
        if (step.withExtras) {
            EXPECT_EQ(taken->ExtrasBytes(), extras.Serialize());
        }
        // Taking one while the one before is held, then letting the older one go.
        held = std::move(taken);
    }
}

// A load makes the buffers of the saves to come; the next take is as right as any.
TEST(SaveSnapshotTest, ATakeAfterALoadPreparedItWritesItsOwnRecord) {
    const GameData record = SharingRecord();
    SaveSnapshot::Prepare(record);
    GameData changed = record;
    changed.money = 5;
    EXPECT_EQ(SaveSnapshot::Take(changed, nullptr)->RecordBytes(),
              GameDataSerializer::Serialize(changed));
}

TEST(SaveSnapshotTest, ARecordTakenAloneHasNoExtras) {
    auto taken = SaveSnapshot::Take(GameData(), nullptr);
    EXPECT_FALSE(taken->HasExtras());
    EXPECT_EQ(taken->ExtrasBytes(), "");
}

}  // namespace
}  // namespace gf
