/*
 * Checks that a record turned into bytes and back is the same record, and that damaged or foreign
 * bytes give a null pointer and a message. Several tests start from the bytes of a good record,
 * change them with Replace and Ref or add pieces through the NRBF writer, and load the result.
 * Cells in an unknown state do not fail a load, so their tests read the captured log as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameDataSerializer.h"
#include "platform/log.h"
#include "platform/nrbf.h"
#include "support/HostileSaves.h"
#include "support/SaveRecords.h"

namespace gf {
namespace {

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would not end. Without a match the string
// comes back unchanged, which the "not patched" check further down relies on.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// An NRBF reference to an object: record type 9, then the id as a little-endian 32-bit number.
// Just the low byte is filled in, so ids must stay below 256: Ref(13) gives 09 0D 00 00 00.
std::string Ref(int32_t id) {
    return std::string("\x09", 1) + static_cast<char>(id) + std::string(3, '\0');
}

TEST(GameDataSerializerTest, ReadsTheGameClassesUnderAnotherLibraryName) {
    // Files from earlier builds name their own library: the library record and the class
    // references carry that name.
    const std::string ours = GameDataSerializer::kLibraryName;
    const std::string theirs =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    std::string bytes = GameDataSerializer::Serialize(MakeSaveRecord("rich"));
    // NRBF puts a string's length before its text, so the length byte is replaced together with
    // the name; otherwise the reader would cut a longer or shorter name in the wrong place. One
    // byte holds lengths up to 127, and the name put in has 70 characters.
    bytes = Replace(bytes, static_cast<char>(ours.size()) + ours,
                    static_cast<char>(theirs.size()) + theirs);
    std::string error;
    auto loaded = GameDataSerializer::Deserialize(bytes, error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(CanonicalSaveText(*loaded), CanonicalSaveText(MakeSaveRecord("rich")));
}

TEST(GameDataSerializerTest, EveryTruncationFails) {
    // The record with nulls has every kind of record in a few kilobytes.
    const std::string bytes = GameDataSerializer::Serialize(MakeSaveRecord("nulls"));
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        ASSERT_EQ(GameDataSerializer::Deserialize(std::string_view(bytes).substr(0, n), error),
                  nullptr)
            << n;
        ASSERT_NE(error, "") << n;
    }
}

TEST(GameDataSerializerTest, SharedCellListsStayShared) {
    GameData d;
    auto cells = std::make_shared<NetList<Coord>>();
    cells->Add(Coord(1, 1));
    d.ItemObjects->Add(Coord(1, 1),
                       std::make_shared<ItemObjectData>(cells, Type::Named("Steak"), 1, 2, 3));
    d.ItemObjects->Add(Coord(5, 5),
                       std::make_shared<ItemObjectData>(cells, Type::Named("Steak"), 1, 2, 3));
    std::string error;
    auto loaded = GameDataSerializer::Deserialize(GameDataSerializer::Serialize(d), error);
    ASSERT_NE(loaded, nullptr) << error;
    // Compares the pointers, so two separate lists with equal cells would fail.
    EXPECT_EQ((*loaded->ItemObjects->Find(Coord(1, 1)))->UsedCells,
              (*loaded->ItemObjects->Find(Coord(5, 5)))->UsedCells);
}

struct BadRecordCase {
    const char* name;
    std::string bytes;
    const char* error;  // a part of the expected message
};

// The cases after the first change the stream of an empty record, and some lean on the ids the
// serializer gives its objects there: 7 is the list of unlocked names, 13 that list's array and 11
// the string dictionary's comparer. A change in the order of writing shifts these ids, and the
// patterns have to follow.
std::vector<BadRecordCase> BadRecords() {
    std::vector<BadRecordCase> cases;
    const std::string fresh = GameDataSerializer::Serialize(GameData());

    GameData process;
    process.ItemObjects->Add(Coord(0, 0),
                             std::make_shared<ItemObjectData>(
                                 nullptr, Type::Named("System.Diagnostics.Process"), 1, 1, 1));
    cases.push_back({"a class that is no crop kind", GameDataSerializer::Serialize(process),
                     "not a crop kind"});

    // money declared Single: the same width, so only the type check can catch it.
    const std::string primitiveInfos("\x08\x08\x08\x01", 4);
    cases.push_back({"a member of the wrong type",
                     Replace(fresh, primitiveInfos, std::string("\x08\x08\x0b\x01", 4)),
                     "GameData.money"});

    // The new name is as long as the old one, so the length byte stays right and the stream still
    // parses; the record merely has a member monex and no money.
    cases.push_back(
        {"a missing member", Replace(fresh, "\x05money", "\x05monex"), "no member money"});

    // UnlockedItems' array replaced by the list itself: a cycle of the wrong kind.
    const std::string itemsRef = Ref(13);
    cases.push_back({"a list that holds itself", Replace(fresh, itemsRef, Ref(7)), "_items"});

    // Before the stream's end: a Coord on its own, and a string under the root's id.
    const std::string end = fresh.substr(0, fresh.size() - 1);
    std::string coord;
    // The writer appends to the string it is given. The piece has no header and no library record
    // of its own, so library id 2 has to be one that the surrounding stream defines.
    NrbfWriter w(coord);
    NrbfClass c;
    c.name = "Coord";
    c.libraryId = 2;
    c.memberNames = {"Row", "Column"};
    c.memberTypes = {NrbfMemberType::Of(NrbfPrimitive::Int32),
                     NrbfMemberType::Of(NrbfPrimitive::Int32)};
    w.ClassWithMembersAndTypes(99, c);
    w.Int32(1);
    w.Int32(2);
    // `end` lacks the closing byte, so 0x0b, the message end, is put back behind the added record.
    // Without it the load could fail as cut short instead of for the reason under test.
    cases.push_back({"a value type outside its holder", end + coord + "\x0b",
                     "outside the object that holds it"});
    std::string twice;
    NrbfWriter(twice).ObjectString(1, "again");
    cases.push_back({"an id defined twice", end + twice + "\x0b", "object id 1 defined twice"});

    cases.push_back({"a class a saved game does not have",
                     Replace(fresh, "Generic.List`1", "Generic.Lisz`1"),
                     "which a saved game does not have"});

    // The string dictionary's comparer swapped for the list of unlocked names.
    cases.push_back({"a comparer of the wrong kind", Replace(fresh, Ref(11), Ref(7)), "Comparer"});
    return cases;
}

TEST(GameDataSerializerTest, RecordsOfTheWrongShapeFail) {
    for (const BadRecordCase& c : BadRecords()) {
        std::string error;
        // A pattern that no longer matches leaves the fresh bytes, which load well; this tells
        // such a stale patch from a loader that lets a bad record through.
        ASSERT_NE(c.bytes, GameDataSerializer::Serialize(GameData())) << c.name << ": not patched";
        EXPECT_EQ(GameDataSerializer::Deserialize(c.bytes, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(GameDataSerializerTest, FilesShapedToCostMoreThanTheirSizeAreRefusedOrLoadAsTheyAre) {
    for (size_t size : {size_t{8} << 10, size_t{256} << 10}) {
        for (const HostileSave& h : HostileSaves(size)) {
            SCOPED_TRACE(h.name + " at " + std::to_string(h.bytes.size()) + " bytes");
            std::string error;
            auto loaded = GameDataSerializer::Deserialize(h.bytes, error);
            if (h.refusal.empty()) {
                ASSERT_NE(loaded, nullptr) << error;
                // What loads saves again as the same record.
                auto again =
                    GameDataSerializer::Deserialize(GameDataSerializer::Serialize(*loaded), error);
                ASSERT_NE(again, nullptr) << error;
                EXPECT_EQ(CanonicalSaveText(*again), CanonicalSaveText(*loaded));
            } else {
                EXPECT_EQ(loaded, nullptr);
                EXPECT_NE(error.find(h.refusal), std::string::npos) << error;
            }
        }
    }
}

TEST(GameDataSerializerTest, ASaveTheGameWroteAlwaysLoadsAgain) {
    // Files that load and save smaller: names written out in full each time save as one name and
    // references to it; bytes past the end of the stream are not kept. The smaller file must
    // load to the same record, and save as the same bytes.
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (const HostileSave& h : HostileSaves(256 << 10))
        if (h.name.find("many times") != std::string::npos) cases.push_back({h.name, h.bytes});
    // The cases are picked by a phrase in their names, so a renaming in HostileSaves would drop
    // them unseen without this count.
    ASSERT_EQ(cases.size(), 2u);
    cases.push_back({"a rich record and a megabyte past its end",
                     GameDataSerializer::Serialize(MakeSaveRecord("rich")) +
                         std::string(size_t{1} << 20, '\x0b')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto loaded = GameDataSerializer::Deserialize(c.bytes, error);
        ASSERT_NE(loaded, nullptr) << error;
        const std::string saved = GameDataSerializer::Serialize(*loaded);
        EXPECT_LT(saved.size(), c.bytes.size());
        auto again = GameDataSerializer::Deserialize(saved, error);
        ASSERT_NE(again, nullptr) << error;
        EXPECT_EQ(CanonicalSaveText(*again), CanonicalSaveText(*loaded));
        // From the first save on the bytes no longer change, so loading and saving again and again
        // cannot make a file grow.
        EXPECT_EQ(GameDataSerializer::Serialize(*again), saved);
    }
}

// One name and 2^31-2 free slots make a capacity of 2^31-1, which is INT32_MAX. That number has to
// be kept without the slots taking memory: even one byte for each would be two gigabytes.
TEST(GameDataSerializerTest, AListOfOneNameInAHugeArrayKeepsItsBookkeeping) {
    const auto saves = HostileSaves(8 << 10);
    auto it = std::find_if(saves.begin(), saves.end(), [](const HostileSave& h) {
        return h.name == "string list of one name and 2^31-2 free slots";
    });
    ASSERT_NE(it, saves.end());
    std::string error;
    auto loaded = GameDataSerializer::Deserialize(it->bytes, error);
    ASSERT_NE(loaded, nullptr) << error;
    ASSERT_TRUE(loaded->UnlockedItems);
    EXPECT_EQ(loaded->UnlockedItems->Count(), 1);
    EXPECT_EQ(loaded->UnlockedItems->Capacity(), INT32_MAX);
    EXPECT_EQ((*loaded->UnlockedItems)[0], "Patty");
}

TEST(GameDataSerializerTest, ACellOfAnUnknownStateLoadsEmptyAndTheRestOfTheFarmStays) {
    const GameData rich = MakeSaveRecord("rich");
    ASSERT_GE(rich.MapCells->Count(), 2);
    // The second entry in the map's order. The loop below takes the same step on a new copy, so
    // the key found here names the cell changed there.
    const Coord odd = (*++rich.MapCells->begin()).key;
    for (int32_t state : {3, -1, 7, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(state);
        // The same record with one cell in a state the grid does not know.
        GameData d = MakeSaveRecord("rich");
        (*++d.MapCells->begin()).value =
            std::make_shared<MapCellData>(static_cast<CellType>(state));
        std::string error;
        ScopedLogCapture log;
        auto loaded = GameDataSerializer::Deserialize(GameDataSerializer::Serialize(d), error);
        ASSERT_NE(loaded, nullptr) << error;
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log.entries()[0].message,
                  "GameData.MapCells: the cell at (" + std::to_string(odd.Row) + ", " +
                      std::to_string(odd.Column) + ") holds the unknown state " +
                      std::to_string(state) + " and loads empty");
        EXPECT_EQ((*loaded->MapCells->Find(odd))->CellType, CellType::Empty);
        // Apart from that cell, the record is the one saved.
        (*++d.MapCells->begin()).value = std::make_shared<MapCellData>(CellType::Empty);
        EXPECT_EQ(CanonicalSaveText(*loaded), CanonicalSaveText(d));
    }
}

TEST(GameDataSerializerTest, ManyCellsOfUnknownStatesAreOneLine) {
    GameData d;
    for (int32_t i = 0; i < 50; ++i)
        d.MapCells->Add(Coord(i, 0), std::make_shared<MapCellData>(static_cast<CellType>(3 + i)));
    std::string error;
    ScopedLogCapture log;
    auto loaded = GameDataSerializer::Deserialize(GameDataSerializer::Serialize(d), error);
    ASSERT_NE(loaded, nullptr) << error;
    ASSERT_EQ(log.entries().size(), 1u);
    // Just the first cell is spelled out. Of the 50 cells, with states 3 to 52, that leaves 49 to
    // count.
    EXPECT_NE(log.entries()[0].message.find("(0, 0) holds the unknown state 3 and loads empty "
                                            "(and 49 more such cells)"),
              std::string::npos);
    for (const auto& e : *loaded->MapCells) EXPECT_EQ(e.value->CellType, CellType::Empty);
}

}  // namespace
}  // namespace gf
