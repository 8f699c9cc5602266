// SavedLayout: how the record lies in its save file, described once for the writer, the loader,
// grillfield-save and the tests: the type names .NET gives the library's own classes in a
// stream, and for each of the game's saved classes its name and its members in order, each with
// its wire type and the field it is read from and written to.
//
// Index: the library's type names; the kinds of object; the wire types; the game's classes
// (GameData, MapCellData, ItemObjectData, Coord, CellType); walking a class's members; the class
// of each kind.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "core/GameData.h"
#include "platform/nrbf.h"

namespace gf::saved {

// The game's own code library, as the record's classes name it.
inline constexpr const char* kLibraryName =
    "Grillfield, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The names .NET's own library gives its types in a stream (mscorlib 4.0.0.0, which Mono uses
// too). The game's classes are named "Coord, Grillfield, ..." inside them.

inline constexpr const char* kCorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

inline std::string Arg(const std::string& type, bool system) {
    return "[" + type + ", " + (system ? kCorlib : kLibraryName) + "]";
}
inline std::string SysArg(const char* type) {
    return Arg(type, true);
}
inline std::string OwnArg(const char* type) {
    return Arg(type, false);
}

inline const std::string kGeneric = "System.Collections.Generic.";
// A generic of the library's with two type arguments, as "Dictionary`2" names it.
inline std::string Generic2(const char* generic, const std::string& first,
                            const std::string& second) {
    return kGeneric + generic + "`2[" + first + "," + second + "]";
}
inline const std::string kStringIntDict =
    Generic2("Dictionary", SysArg("System.String"), SysArg("System.Int32"));
inline const std::string kCellDict = Generic2("Dictionary", OwnArg("Coord"), OwnArg("MapCellData"));
inline const std::string kCropDict =
    Generic2("Dictionary", OwnArg("Coord"), OwnArg("ItemObjectData"));
inline const std::string kStringIntPair =
    Generic2("KeyValuePair", SysArg("System.String"), SysArg("System.Int32"));
inline const std::string kCellPair =
    Generic2("KeyValuePair", OwnArg("Coord"), OwnArg("MapCellData"));
inline const std::string kCropPair =
    Generic2("KeyValuePair", OwnArg("Coord"), OwnArg("ItemObjectData"));
inline const std::string kStringList = kGeneric + "List`1[" + SysArg("System.String") + "]";
inline const std::string kIntList = kGeneric + "List`1[" + SysArg("System.Int32") + "]";
inline const std::string kCoordList = kGeneric + "List`1[" + OwnArg("Coord") + "]";
inline const std::string kStringComparer =
    kGeneric + "GenericEqualityComparer`1[" + SysArg("System.String") + "]";
inline const std::string kCoordComparer =
    kGeneric + "ObjectEqualityComparer`1[" + OwnArg("Coord") + "]";
inline constexpr const char* kTypeHolder = "System.UnitySerializationHolder";
inline constexpr int32_t kRuntimeTypeUnity =
    4;  // UnitySerializationHolder's tag for a class reference

// The kinds of object a record's stream holds, the value types last (the loader relies on the
// order: a kind holds only kinds below it). The writer writes and the loader checks each kind.
enum class Kind : uint8_t {
    GameData,
    String,
    StringIntDict,
    CellDict,
    CropDict,
    Comparer,
    Pairs,
    Cell,
    Crop,
    Holder,
    StringList,
    IntList,
    CoordList,
    StringItems,
    IntItems,
    CoordItems,
    Coord,
    CellType,
    StringIntPair,
    CellPair,
    CropPair,
};
inline constexpr size_t kKindCount = static_cast<size_t>(Kind::CropPair) + 1;

// How a member is written: a primitive, or a reference to an object of one of the record's kinds.
enum class Wire : uint8_t {
    Int32,
    Boolean,
    Single,
    String,
    StringIntDictionary,  // Dictionary<string, int>: UpgradeData
    CellDictionary,       // Dictionary<Coord, MapCellData>
    CropDictionary,       // Dictionary<Coord, ItemObjectData>
    StringList,
    IntList,
    CoordList,
    CellType,  // the enumeration, written in place as a record of its own
    ClassReference,
};

// The kind of object a member of `wire` refers to (for the primitives: none, GameData's own).
constexpr Kind KindOf(Wire wire) {
    switch (wire) {
        case Wire::String:
            return Kind::String;
        case Wire::StringIntDictionary:
            return Kind::StringIntDict;
        case Wire::CellDictionary:
            return Kind::CellDict;
        case Wire::CropDictionary:
            return Kind::CropDict;
        case Wire::StringList:
            return Kind::StringList;
        case Wire::IntList:
            return Kind::IntList;
        case Wire::CoordList:
            return Kind::CoordList;
        case Wire::CellType:
            return Kind::CellType;
        case Wire::ClassReference:
            return Kind::Holder;
        default:
            return Kind::GameData;
    }
}

// The primitive type a member of `wire` is written as; None for the others.
constexpr NrbfPrimitive PrimitiveOf(Wire wire) {
    switch (wire) {
        case Wire::Int32:
            return NrbfPrimitive::Int32;
        case Wire::Boolean:
            return NrbfPrimitive::Boolean;
        case Wire::Single:
            return NrbfPrimitive::Single;
        default:
            return NrbfPrimitive::None;
    }
}

// One member of a saved class: its name in the file, its wire type and its field.
template <class Owner, class Field>
struct Member {
    const char* name;
    Wire wire;
    Field Owner::*field;
};

// The game's saved classes, members in the file's order.
struct GameDataClass {
    static constexpr const char* kName = "GameData";
    static constexpr auto kMembers = std::make_tuple(
        Member<GameData, int32_t>{"highScore", Wire::Int32, &GameData::highScore},
        Member<GameData, int32_t>{"numberOfSessions", Wire::Int32, &GameData::numberOfSessions},
        Member<GameData, int32_t>{"money", Wire::Int32, &GameData::money},
        Member<GameData, std::optional<std::string>>{"playerName", Wire::String,
                                                     &GameData::playerName},
        Member<GameData, bool>{"adsDisabled", Wire::Boolean, &GameData::adsDisabled},
        Member<GameData, std::optional<std::string>>{"version", Wire::String, &GameData::version},
        Member<GameData, int32_t>{"level", Wire::Int32, &GameData::level},
        Member<GameData, int32_t>{"stage", Wire::Int32, &GameData::stage},
        Member<GameData, bool>{"audioMuted", Wire::Boolean, &GameData::audioMuted},
        Member<GameData, bool>{"hapticMuted", Wire::Boolean, &GameData::hapticMuted},
        Member<GameData, int32_t>{"AttemptCount", Wire::Int32, &GameData::AttemptCount},
        Member<GameData, decltype(GameData::UpgradeData)>{"UpgradeData", Wire::StringIntDictionary,
                                                          &GameData::UpgradeData},
        Member<GameData, decltype(GameData::MapCells)>{"MapCells", Wire::CellDictionary,
                                                       &GameData::MapCells},
        Member<GameData, decltype(GameData::ItemObjects)>{"ItemObjects", Wire::CropDictionary,
                                                          &GameData::ItemObjects},
        Member<GameData, bool>{"HasBonusTutorialShown", Wire::Boolean,
                               &GameData::HasBonusTutorialShown},
        Member<GameData, decltype(GameData::UnlockedItems)>{"UnlockedItems", Wire::StringList,
                                                            &GameData::UnlockedItems},
        Member<GameData, decltype(GameData::levelStartEventLevels)>{
            "levelStartEventLevels", Wire::IntList, &GameData::levelStartEventLevels},
        Member<GameData, decltype(GameData::levelEndEventLevels)>{
            "levelEndEventLevels", Wire::IntList, &GameData::levelEndEventLevels},
        Member<GameData, decltype(GameData::levelFailEventLevels)>{
            "levelFailEventLevels", Wire::IntList, &GameData::levelFailEventLevels});
};

struct MapCellDataClass {
    static constexpr const char* kName = "MapCellData";
    static constexpr auto kMembers = std::make_tuple(
        Member<MapCellData, gf::CellType>{"CellType", Wire::CellType, &MapCellData::CellType});
};

struct ItemObjectDataClass {
    static constexpr const char* kName = "ItemObjectData";
    static constexpr auto kMembers = std::make_tuple(
        Member<ItemObjectData, decltype(ItemObjectData::UsedCells)>{"UsedCells", Wire::CoordList,
                                                                    &ItemObjectData::UsedCells},
        Member<ItemObjectData, Type>{"ItemType", Wire::ClassReference, &ItemObjectData::ItemType},
        Member<ItemObjectData, float>{"GrowingTime", Wire::Single, &ItemObjectData::GrowingTime},
        Member<ItemObjectData, int32_t>{"Earning", Wire::Int32, &ItemObjectData::Earning},
        Member<ItemObjectData, float>{"TimeElapsed", Wire::Single, &ItemObjectData::TimeElapsed});
};

struct CoordClass {
    static constexpr const char* kName = "Coord";
    static constexpr auto kMembers =
        std::make_tuple(Member<Coord, int32_t>{"Row", Wire::Int32, &Coord::Row},
                        Member<Coord, int32_t>{"Column", Wire::Int32, &Coord::Column});
};

// The enumeration's record: its one member holds the number.
struct CellTypeClass {
    static constexpr const char* kName = "CellType";
    static constexpr const char* kValueMember = "value__";
};

template <class Class>
inline constexpr size_t kMemberCount = std::tuple_size_v<decltype(Class::kMembers)>;

// Calls `f(member, index)` for each member of `Class`, in the file's order.
template <class Class, class F>
constexpr void ForEachMember(F&& f) {
    std::apply(
        [&](const auto&... member) {
            size_t index = 0;
            (f(member, index++), ...);
        },
        Class::kMembers);
}

// The members' names, in the file's order.
template <class Class>
constexpr std::array<const char*, kMemberCount<Class>> MemberNames() {
    std::array<const char*, kMemberCount<Class>> names{};
    ForEachMember<Class>([&](const auto& member, size_t i) { names[i] = member.name; });
    return names;
}

// The members of the library's own classes that the record holds.
inline constexpr std::array<const char*, 4> kDictionaryMembers = {"Version", "Comparer", "HashSize",
                                                                  "KeyValuePairs"};
inline constexpr std::array<const char*, 2> kPairMembers = {"key", "value"};
inline constexpr std::array<const char*, 3> kListMembers = {"_items", "_size", "_version"};
inline constexpr std::array<const char*, 3> kClassReferenceMembers = {"Data", "UnityType",
                                                                      "AssemblyName"};

// The kinds written as a class of one name: the name (the game's classes bare, the library's
// with their generic arguments' assemblies) and whether it is one of the game's classes. The
// writer names each such object from here; the loader knows an object's kind from here.
struct KindClass {
    Kind kind;
    const std::string& name;
    bool game;
};
inline const std::string kGameDataName = GameDataClass::kName;
inline const std::string kCoordName = CoordClass::kName;
inline const std::string kCellName = MapCellDataClass::kName;
inline const std::string kCellTypeName = CellTypeClass::kName;
inline const std::string kCropName = ItemObjectDataClass::kName;
inline const std::string kTypeHolderName = kTypeHolder;
inline const std::array<KindClass, 15> kKindClasses = {{
    {Kind::GameData, kGameDataName, true},
    {Kind::Coord, kCoordName, true},
    {Kind::Cell, kCellName, true},
    {Kind::CellType, kCellTypeName, true},
    {Kind::Crop, kCropName, true},
    {Kind::StringIntDict, kStringIntDict, false},
    {Kind::CellDict, kCellDict, false},
    {Kind::CropDict, kCropDict, false},
    {Kind::StringIntPair, kStringIntPair, false},
    {Kind::CellPair, kCellPair, false},
    {Kind::CropPair, kCropPair, false},
    {Kind::IntList, kIntList, false},
    {Kind::StringList, kStringList, false},
    {Kind::CoordList, kCoordList, false},
    {Kind::Holder, kTypeHolderName, false},
}};
// The class name of a kind of the table.
inline const std::string& ClassNameOf(Kind kind) {
    for (const KindClass& k : kKindClasses)
        if (k.kind == kind) return k.name;
    static const std::string none;
    return none;
}

}  // namespace gf::saved
