/*
 * Builds named sample records and prints a record as text that exposes its inner bookkeeping. Each
 * record starts as a default GameData, which at most one builder then changes in place through
 * Footprint and Crop. For printing, the saved layout's member list drives the walk, and the type
 * of each field picks the Canon overload that appends its lines to one growing string. Floats go
 * through F and strings through Str, so no value is lost to rounding or encoding.
 */
#include "support/SaveRecords.h"

#include <cstdio>
#include <cstring>

#include "core/SavedLayout.h"

namespace gf {

namespace {

const char* const kKinds[] = {"Meat",    "MeatSquare", "Patty", "Ribs",
                              "Sausage", "Steak",      "Stick", "TBone"};

// Lists the cells row by row from the given corner: (60, 61) with 2 by 2 gives (60,61), (60,62),
// (61,61), (61,62). That order shows in the printed text.
std::shared_ptr<NetList<Coord>> Footprint(int row, int column, int rows, int columns) {
    auto cells = std::make_shared<NetList<Coord>>();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) cells->Add(Coord(row + r, column + c));
    return cells;
}

std::shared_ptr<ItemObjectData> Crop(std::shared_ptr<NetList<Coord>> cells, const char* kind,
                                     float growing, int earning, float elapsed) {
    return std::make_shared<ItemObjectData>(std::move(cells), kind ? Type::Named(kind) : Type(),
                                            growing, earning, elapsed);
}

void Rich(GameData& d) {
    const std::string shared = "Grillmeister J\xc3\xb6ns \xf0\x9f\x8d\x96";
    d.highScore = 123456;
    d.numberOfSessions = 42;
    // Only 483,647 below the largest int32_t.
    d.money = 2147000000;
    d.playerName = shared;
    d.adsDisabled = true;
    d.version.reset();
    d.level = 7;
    d.stage = 3;
    d.audioMuted = true;
    d.hapticMuted = true;
    d.AttemptCount = 5;
    d.UpgradeData->Add("Speed", 2);
    d.UpgradeData->Add("Income", 1);
    // The literal is split because a hex escape takes every hex digit after it: unsplit, \x9f and
    // e would be read as the one escape \x9fe.
    d.UpgradeData->Add(
        "Gr\xc3\xb6\xc3\x9f"
        "e",
        0);
    // In a .NET Dictionary a removal frees an entry that the next add takes, so the order of these
    // calls shapes the enumeration order as well as the content.
    d.UpgradeData->Remove("Income");
    d.UpgradeData->Add(shared, 3);
    d.UpgradeData->Set("Speed", 4);
    // 36 cells whose type depends on the column alone, as r * 6 is a multiple of 3. The removal
    // and the later add at (9, 9) leave the count at 36.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            d.MapCells->Add(Coord(r, c),
                            std::make_shared<MapCellData>(static_cast<CellType>((r * 6 + c) % 3)));
    d.MapCells->Remove(Coord(0, 1));
    d.MapCells->Set(Coord(0, 0), std::make_shared<MapCellData>(CellType::Filled));
    d.MapCells->Add(Coord(9, 9), std::make_shared<MapCellData>(CellType::Locked));
    for (int i = 0; i < 8; ++i) {
        int rows = 1 + i % 2, columns = 1 + i % 3;
        auto cells = Footprint(3 * i, 2 * i, rows, columns);
        if (i == 0) {
            // The single cell grows to five and drops back to four. A .NET List doubles its
            // capacity from 4 to 8 on the fifth add and keeps it, so size and capacity part.
            for (int k = 0; k < 4; ++k) cells->Add(Coord(40 + k, 41 + k));
            cells->RemoveAt(4);
        }
        d.ItemObjects->Add(Coord(3 * i, 2 * i),
                           Crop(cells, kKinds[i], 10.5f + static_cast<float>(i), 10 * (i + 1),
                                i == 3 ? 1.0f / 3.0f : 0.25f * static_cast<float>(i)));
    }
    // (6, 4) is the crop made with i = 2. The crop added next has an elapsed time of -0.0, which
    // equals 0.0 and differs only in its sign bit.
    d.ItemObjects->Remove(Coord(6, 4));
    d.ItemObjects->Add(Coord(60, 61), Crop(Footprint(60, 61, 2, 2), "Patty", 99.75f, 1, -0.0f));
    d.HasBonusTutorialShown = true;
    for (const std::string& s :
         {std::string("Patty"), shared, std::string("Steak"), shared, std::string("Ribs")})
        d.UnlockedItems->Add(s);
    for (int i = 1; i <= 5; ++i) d.levelStartEventLevels->Add(i);
    d.levelEndEventLevels->Add(1);
    d.levelEndEventLevels->Add(2);
    d.levelEndEventLevels->Clear();
    d.levelEndEventLevels->Add(3);
    d.levelFailEventLevels.reset();
}

void Nulls(GameData& d) {
    d.playerName.reset();
    d.version = "1.2.3";
    d.UpgradeData.reset();
    d.MapCells->Add(Coord(1, 2), nullptr);
    d.MapCells->Add(Coord(-3, 2147483647), std::make_shared<MapCellData>(CellType::Empty));
    // Three crops separate the cases: neither type nor cells, a type with an empty cell list, and
    // a type with no list at all.
    d.ItemObjects->Add(Coord(0, 0), Crop(nullptr, nullptr, 1.5f, -7, 0.0f));
    d.ItemObjects->Add(Coord(4, 4),
                       Crop(std::make_shared<NetList<Coord>>(), "Stick", 2.0f, 3, 1.0f));
    d.ItemObjects->Add(Coord(5, 5), Crop(nullptr, "Stick", 0, 0, 0));
    d.UnlockedItems.reset();
    d.levelStartEventLevels.reset();
    d.levelEndEventLevels.reset();
    d.levelFailEventLevels.reset();
}

void Large(GameData& d) {
    d.version = "0.1.0";
    d.money = 1000000;
    for (int i = 0; i < 10; ++i) d.UpgradeData->Add("Upgrade" + std::to_string(i), i);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c)
            d.MapCells->Add(Coord(r, c),
                            std::make_shared<MapCellData>(static_cast<CellType>((r + c) % 3)));
    // The 2 by 2 footprints tile the 100 by 100 map without overlap: k = 51 sits at (2, 2) and k =
    // 2499 at (98, 98), reaching (99, 99).
    for (int k = 0; k < 2500; ++k) {
        int row = 2 * (k / 50), column = 2 * (k % 50);
        d.ItemObjects->Add(Coord(row, column), Crop(Footprint(row, column, 2, 2), kKinds[k % 8],
                                                    static_cast<float>(30 + k % 17), k,
                                                    static_cast<float>(k % 100) * 0.5f));
    }
    for (int i = 0; i < 1000; ++i) d.UnlockedItems->Add("Item" + std::to_string(i));
    for (int i = 0; i < 1000; ++i) {
        d.levelStartEventLevels->Add(i + 1);
        d.levelEndEventLevels->Add(i + 1);
        d.levelFailEventLevels->Add(i % 7 + 1);
    }
}

// An absent string prints as bare null, while one that spells null keeps its quotes, so the two
// cannot be confused. Quotes, backslashes and bytes outside printable ASCII become \xhh.
std::string Str(const std::optional<std::string>& s) {
    if (!s) return "null";
    std::string out = "\"";
    for (unsigned char b : *s) {
        if (b < 0x20 || b == '"' || b == '\\' || b >= 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", b);
            out += buf;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out + "\"";
}

// Gives the bit pattern, so 0.25 is 3e800000 and -0.0 is 80000000, distinct from 0.0.
std::string F(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", u);
    return buf;
}

template <class D>
void DictHead(std::string& o, const char* name, const D& d) {
    if (!d) {
        o += std::string(name) + " null\n";
        return;
    }
    o += std::string(name) + " count=" + std::to_string(d->Count()) +
         " version=" + std::to_string(d->Version()) + " hashsize=" + std::to_string(d->HashSize()) +
         "\n";
}

// Leaves the line open for the elements, so the caller writes the line break. It takes the list
// itself, so null must be handled first.
template <class L>
void ListHead(std::string& o, const char* name, const L& l) {
    o += std::string(name) + " size=" + std::to_string(l.Count()) +
         " capacity=" + std::to_string(l.Capacity()) + " version=" + std::to_string(l.Version());
}

void IntList(std::string& o, const char* name, const std::shared_ptr<NetList<int32_t>>& l) {
    if (!l) {
        o += std::string(name) + " null\n";
        return;
    }
    ListHead(o, name, *l);
    for (int32_t v : l->Slots()) o += " " + std::to_string(v);
    o += "\n";
}

}  // namespace

const std::vector<std::string>& SaveRecordNames() {
    static const std::vector<std::string> names = {"fresh", "rich", "nulls", "large"};
    return names;
}

// A name without a branch, such as fresh, returns the default record, so a new name needs both a
// branch here and a place in the list above.
GameData MakeSaveRecord(std::string_view name) {
    GameData d;
    if (name == "rich") Rich(d);
    if (name == "nulls") Nulls(d);
    if (name == "large") Large(d);
    return d;
}

namespace {

// One member of the record in the peer's canonical text, by its type.
void Canon(std::string& o, const char* name, int32_t v) {
    o += std::string(name) + " " + std::to_string(v) + "\n";
}
void Canon(std::string& o, const char* name, bool v) {
    o += std::string(name) + " " + (v ? "1" : "0") + "\n";
}
void Canon(std::string& o, const char* name, const std::optional<std::string>& v) {
    o += std::string(name) + " " + Str(v) + "\n";
}
void Canon(std::string& o, const char* name,
           const std::shared_ptr<NetDictionary<std::string, int32_t>>& d) {
    DictHead(o, name, d);
    if (d)
        for (const auto& e : *d) o += "  " + Str(e.key) + " " + std::to_string(e.value) + "\n";
}
void Canon(std::string& o, const char* name,
           const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<MapCellData>>>& d) {
    DictHead(o, name, d);
    if (d)
        for (const auto& e : *d)
            o += "  " + std::to_string(e.key.Row) + "," + std::to_string(e.key.Column) + " " +
                 (e.value ? std::to_string(static_cast<int>(e.value->CellType)) : "null") + "\n";
}
// One line per crop, each early exit closing its own line. The crop at (0, 0) in Nulls ends with
// 3fc00000 -7 00000000 cells null.
void Canon(std::string& o, const char* name,
           const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>& d) {
    DictHead(o, name, d);
    if (!d) return;
    for (const auto& e : *d) {
        o += "  " + std::to_string(e.key.Row) + "," + std::to_string(e.key.Column);
        const auto& v = e.value;
        if (!v) {
            o += " null\n";
            continue;
        }
        o += " " + (v->ItemType ? v->ItemType.FullName() : std::string("null")) + " " +
             F(v->GrowingTime) + " " + std::to_string(v->Earning) + " " + F(v->TimeElapsed);
        if (!v->UsedCells) {
            o += " cells null\n";
            continue;
        }
        o += " ";
        ListHead(o, "cells", *v->UsedCells);
        for (Coord c : v->UsedCells->Slots())
            o += " " + std::to_string(c.Row) + "," + std::to_string(c.Column);
        o += "\n";
    }
}
void Canon(std::string& o, const char* name, const std::shared_ptr<NetList<std::string>>& l) {
    if (!l) {
        o += std::string(name) + " null\n";
        return;
    }
    ListHead(o, name, *l);
    for (const std::string& s : *l) o += " " + Str(s);
    o += "\n";
}
void Canon(std::string& o, const char* name, const std::shared_ptr<NetList<int32_t>>& l) {
    IntList(o, name, l);
}

}  // namespace

// The overload is chosen per field type at compile time, so a member of a new type will not build
// until some Canon overload accepts it.
std::string CanonicalSaveText(const GameData& d) {
    std::string o;
    saved::ForEachMember<saved::GameDataClass>(
        [&](const auto& member, size_t) { Canon(o, member.name, d.*member.field); });
    return o;
}

}  // namespace gf
