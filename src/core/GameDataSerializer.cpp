#include "core/GameDataSerializer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CropKinds.h"
#include "platform/log.h"
#include "platform/nrbf.h"

namespace gf {

namespace {

// ---------------------------------------------------------------------------------------------
// The names .NET's own library gives its types in a stream (mscorlib 4.0.0.0, which Mono uses
// too). The game's classes are named "Coord, Grillfield, ..." inside them.

constexpr const char* kCorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string Arg(const std::string& type, bool system) {
    return "[" + type + ", " + (system ? kCorlib : GameDataSerializer::kLibraryName) + "]";
}
std::string SysArg(const char* type) {
    return Arg(type, true);
}
std::string OwnArg(const char* type) {
    return Arg(type, false);
}

const std::string kGeneric = "System.Collections.Generic.";
const std::string kStringIntDict =
    kGeneric + "Dictionary`2[" + SysArg("System.String") + "," + SysArg("System.Int32") + "]";
const std::string kCellDict =
    kGeneric + "Dictionary`2[" + OwnArg("Coord") + "," + OwnArg("MapCellData") + "]";
const std::string kCropDict =
    kGeneric + "Dictionary`2[" + OwnArg("Coord") + "," + OwnArg("ItemObjectData") + "]";
const std::string kStringIntPair =
    kGeneric + "KeyValuePair`2[" + SysArg("System.String") + "," + SysArg("System.Int32") + "]";
const std::string kCellPair =
    kGeneric + "KeyValuePair`2[" + OwnArg("Coord") + "," + OwnArg("MapCellData") + "]";
const std::string kCropPair =
    kGeneric + "KeyValuePair`2[" + OwnArg("Coord") + "," + OwnArg("ItemObjectData") + "]";
const std::string kStringList = kGeneric + "List`1[" + SysArg("System.String") + "]";
const std::string kIntList = kGeneric + "List`1[" + SysArg("System.Int32") + "]";
const std::string kCoordList = kGeneric + "List`1[" + OwnArg("Coord") + "]";
const std::string kStringComparer =
    kGeneric + "GenericEqualityComparer`1[" + SysArg("System.String") + "]";
const std::string kCoordComparer = kGeneric + "ObjectEqualityComparer`1[" + OwnArg("Coord") + "]";
constexpr const char* kTypeHolder = "System.UnitySerializationHolder";
constexpr int32_t kRuntimeTypeUnity = 4;  // UnitySerializationHolder's tag for a class reference

using P = NrbfPrimitive;
using MT = NrbfMemberType;

NrbfClass MakeClass(std::string name, int32_t library, std::vector<std::string> names,
                    std::vector<MT> types) {
    NrbfClass c;
    c.name = std::move(name);
    c.libraryId = library;
    c.memberNames = std::move(names);
    c.memberTypes = std::move(types);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Writing: the order and the ids of .NET's ObjectWriter for this graph. Objects are written
// from a queue in the order they were first met; value types (pairs, Coord, CellType) go
// inline under negative ids; every id request advances one counter, even for an object that
// already has an id, except when it asks for the very object asked for last (.NET's own
// shortcut); a class is described once and then named by ClassWithId.

class Writer {
  public:
    std::string Run(const GameData& d);

  private:
    enum class Kind {
        StringIntDict,
        CellDict,
        CropDict,
        Comparer,
        Pairs,
        StringList,
        IntList,
        CoordList,
        StringItems,
        IntItems,
        CoordItems,
        Cell,
        Crop,
        TypeHolder
    };
    struct Pending {
        Kind kind;
        const void* object;
        int32_t id;
        int which = 0;  // Pairs: which dictionary kind
    };

    int32_t GetId(const void* key, bool& isNew) {
        if (key == previous_) {
            isNew = false;
            return previousId_;
        }
        auto [it, inserted] = ids_.emplace(key, counter_);
        ++counter_;
        isNew = inserted;
        previous_ = key;
        previousId_ = it->second;
        return it->second;
    }
    // An object that .NET makes anew for this one use (the library name, a holder's strings).
    int32_t FreshId() {
        previous_ = nullptr;
        return counter_++;
    }
    int32_t ValueTypeId() { return -(counter_++); }

    void Schedule(const void* key, Kind kind, int which = 0) {
        bool isNew;
        int32_t id = GetId(key, isNew);
        if (isNew) queue_.push_back({kind, key, id, which});
        w_.Reference(id);
    }
    void ScheduleOrNull(const void* key, Kind kind) {
        if (key) {
            Schedule(key, kind);
        } else {
            w_.Null();
        }
    }

    void String(const std::optional<std::string>& s) {
        if (!s) {
            w_.Null();
            return;
        }
        String(*s);
    }
    void String(const std::string& s) {
        auto it = strings_.try_emplace(s).first;
        bool isNew;
        int32_t id = GetId(&it->first, isNew);
        if (isNew) {
            w_.ObjectString(id, s);
        } else {
            w_.Reference(id);
        }
    }
    void FreshString(std::string_view s) { w_.ObjectString(FreshId(), s); }

    // `reuse`, when given, learns the id that every later object of exactly this class may
    // name in a ClassWithId.
    void Describe(int32_t id, const NrbfClass& c, int32_t* reuse = nullptr) {
        auto it = described_.find(c.name);
        if (it != described_.end() && it->second.second == c.memberNames) {
            w_.ClassWithId(id, it->second.first);
            if (reuse) *reuse = it->second.first;
            return;
        }
        w_.ClassWithMembersAndTypes(id, c);
        if (it == described_.end()) {
            described_.emplace(c.name, std::make_pair(id, c.memberNames));
            if (reuse) *reuse = id;
        }
    }

    // A value type's description, for one of many in a row.
    void DescribeEach(const NrbfClass& c, int32_t& reuse) {
        const int32_t id = ValueTypeId();
        if (reuse != 0) {
            w_.ClassWithId(id, reuse);
        } else {
            Describe(id, c, &reuse);
        }
    }

    // The classes met once per object of a large record, built once per writer.
    enum Slot {
        kCoordSlot,
        kCellSlot,
        kCellTypeSlot,
        kCropWithKindSlot,
        kCropWithoutKindSlot,
        kHolderSlot,
        kStringListSlot,
        kIntListSlot,
        kCoordListSlot,
        kSlotCount
    };
    struct CachedClass {
        NrbfClass c;
        bool built = false;
        int32_t metadataId = 0;  // set once the class can be named by id
    };
    template <class Build>
    void Describe(int32_t id, Slot slot, Build build) {
        CachedClass& k = cache_[slot];
        if (k.metadataId != 0) {
            w_.ClassWithId(id, k.metadataId);
            return;
        }
        if (!k.built) {
            k.c = build();
            k.built = true;
        }
        Describe(id, k.c, &k.metadataId);
    }

    void WriteGameData(const GameData& d, int32_t id);
    template <class Dict>
    void WriteDictionary(const Dict& dict, int32_t id, const std::string& name,
                         const std::string& comparer, const void* comparerKey,
                         const std::string& pairName, int which);
    void WritePairs(const void* dict, int32_t id, int which);
    void WriteCoord(Coord c);
    template <class T>
    void WriteList(const NetList<T>& list, int32_t id, const std::string& name, const MT& items,
                   Kind itemsKind, const void* emptyKey, Slot slot);
    void WriteCell(const MapCellData& cell, int32_t id);
    void WriteCrop(const ItemObjectData& crop, int32_t id);
    void WriteTypeHolder(const std::string& fullName, int32_t id);

    std::string out_;
    NrbfWriter w_{out_};
    int32_t counter_ = 1;
    const void* previous_ = nullptr;
    int32_t previousId_ = 0;
    int32_t library_ = 0;
    std::unordered_map<const void*, int32_t> ids_;
    std::unordered_map<std::string, int32_t> strings_;
    std::unordered_map<std::string, std::pair<int32_t, std::vector<std::string>>> described_;
    std::deque<Pending> queue_;
    std::array<CachedClass, kSlotCount> cache_;
};

// Identities of the objects .NET shares between lists and dictionaries: the default key
// comparers and the one empty array per element type.
const char kStringComparerKey = 0, kCoordComparerKey = 0;
const char kEmptyStrings = 0, kEmptyInts = 0, kEmptyCoords = 0;

std::string Writer::Run(const GameData& d) {
    // Every cell and crop, and a crop's cell list and kind, gets an id.
    ids_.reserve(64 + (d.MapCells ? static_cast<size_t>(d.MapCells->Count()) : 0) +
                 (d.ItemObjects ? 3 * static_cast<size_t>(d.ItemObjects->Count()) : 0));
    bool isNew;
    int32_t root = GetId(&d, isNew);
    w_.Header(root);
    library_ = FreshId();
    w_.Library(library_, GameDataSerializer::kLibraryName);
    WriteGameData(d, root);
    while (!queue_.empty()) {
        Pending p = queue_.front();
        queue_.pop_front();
        switch (p.kind) {
            case Kind::StringIntDict:
                WriteDictionary(*static_cast<const NetDictionary<std::string, int32_t>*>(p.object),
                                p.id, kStringIntDict, kStringComparer, &kStringComparerKey,
                                kStringIntPair, 0);
                break;
            case Kind::CellDict:
                WriteDictionary(
                    *static_cast<const NetDictionary<Coord, std::shared_ptr<MapCellData>>*>(
                        p.object),
                    p.id, kCellDict, kCoordComparer, &kCoordComparerKey, kCellPair, 1);
                break;
            case Kind::CropDict:
                WriteDictionary(
                    *static_cast<const NetDictionary<Coord, std::shared_ptr<ItemObjectData>>*>(
                        p.object),
                    p.id, kCropDict, kCoordComparer, &kCoordComparerKey, kCropPair, 2);
                break;
            case Kind::Comparer:
                Describe(p.id, MakeClass(p.object == &kStringComparerKey ? kStringComparer
                                                                         : kCoordComparer,
                                         0, {}, {}));
                break;
            case Kind::Pairs:
                WritePairs(p.object, p.id, p.which);
                break;
            case Kind::StringList:
                WriteList(*static_cast<const NetList<std::string>*>(p.object), p.id, kStringList,
                          MT::StringArray(), Kind::StringItems, &kEmptyStrings, kStringListSlot);
                break;
            case Kind::IntList:
                WriteList(*static_cast<const NetList<int32_t>*>(p.object), p.id, kIntList,
                          MT::ArrayOf(P::Int32), Kind::IntItems, &kEmptyInts, kIntListSlot);
                break;
            case Kind::CoordList:
                WriteList(*static_cast<const NetList<Coord>*>(p.object), p.id, kCoordList,
                          MT::Class("Coord[]", library_), Kind::CoordItems, &kEmptyCoords,
                          kCoordListSlot);
                break;
            case Kind::StringItems: {
                // The key is the list (one past its address), or the shared empty array.
                if (p.object == &kEmptyStrings) {
                    w_.ArraySingleString(p.id, 0);
                    break;
                }
                auto& list = *reinterpret_cast<const NetList<std::string>*>(
                    static_cast<const char*>(p.object) - 1);
                w_.ArraySingleString(p.id, list.Capacity());
                for (const std::string& s : list) String(s);
                w_.Nulls(list.Capacity() - list.Count());
                break;
            }
            case Kind::IntItems: {
                if (p.object == &kEmptyInts) {
                    w_.ArraySinglePrimitive(p.id, 0, P::Int32);
                    break;
                }
                auto& list = *reinterpret_cast<const NetList<int32_t>*>(
                    static_cast<const char*>(p.object) - 1);
                w_.ArraySinglePrimitive(p.id, list.Capacity(), P::Int32);
                for (int32_t v : list.Slots()) w_.Int32(v);
                break;
            }
            case Kind::CoordItems: {
                const MT element = MT::Class("Coord", library_);
                if (p.object == &kEmptyCoords) {
                    w_.BinaryArraySingle(p.id, 0, element);
                    break;
                }
                auto& list = *reinterpret_cast<const NetList<Coord>*>(
                    static_cast<const char*>(p.object) - 1);
                w_.BinaryArraySingle(p.id, list.Capacity(), element);
                for (Coord c : list.Slots()) WriteCoord(c);
                break;
            }
            case Kind::Cell:
                WriteCell(*static_cast<const MapCellData*>(p.object), p.id);
                break;
            case Kind::Crop:
                WriteCrop(*static_cast<const ItemObjectData*>(p.object), p.id);
                break;
            case Kind::TypeHolder:
                WriteTypeHolder(*static_cast<const std::string*>(p.object), p.id);
                break;
        }
    }
    w_.MessageEnd();
    return std::move(out_);
}

void Writer::WriteGameData(const GameData& d, int32_t id) {
    static const std::vector<std::string> names(GameData::kMemberNames.begin(),
                                                GameData::kMemberNames.end());
    const std::vector<MT> types = {MT::Of(P::Int32),      MT::Of(P::Int32),
                                   MT::Of(P::Int32),      MT::String(),
                                   MT::Of(P::Boolean),    MT::String(),
                                   MT::Of(P::Int32),      MT::Of(P::Int32),
                                   MT::Of(P::Boolean),    MT::Of(P::Boolean),
                                   MT::Of(P::Int32),      MT::System(kStringIntDict),
                                   MT::System(kCellDict), MT::System(kCropDict),
                                   MT::Of(P::Boolean),    MT::System(kStringList),
                                   MT::System(kIntList),  MT::System(kIntList),
                                   MT::System(kIntList)};
    Describe(id, MakeClass("GameData", library_, names, types));
    w_.Int32(d.highScore);
    w_.Int32(d.numberOfSessions);
    w_.Int32(d.money);
    String(d.playerName);
    w_.Boolean(d.adsDisabled);
    String(d.version);
    w_.Int32(d.level);
    w_.Int32(d.stage);
    w_.Boolean(d.audioMuted);
    w_.Boolean(d.hapticMuted);
    w_.Int32(d.AttemptCount);
    ScheduleOrNull(d.UpgradeData.get(), Kind::StringIntDict);
    ScheduleOrNull(d.MapCells.get(), Kind::CellDict);
    ScheduleOrNull(d.ItemObjects.get(), Kind::CropDict);
    w_.Boolean(d.HasBonusTutorialShown);
    ScheduleOrNull(d.UnlockedItems.get(), Kind::StringList);
    ScheduleOrNull(d.levelStartEventLevels.get(), Kind::IntList);
    ScheduleOrNull(d.levelEndEventLevels.get(), Kind::IntList);
    ScheduleOrNull(d.levelFailEventLevels.get(), Kind::IntList);
}

template <class Dict>
void Writer::WriteDictionary(const Dict& dict, int32_t id, const std::string& name,
                             const std::string& comparer, const void* comparerKey,
                             const std::string& pairName, int which) {
    // .NET leaves the pairs out of a dictionary that never had a bucket array.
    const bool hasPairs = dict.HashSize() != 0;
    std::vector<std::string> names = {"Version", "Comparer", "HashSize"};
    std::vector<MT> types = {MT::Of(P::Int32), MT::System(comparer), MT::Of(P::Int32)};
    if (hasPairs) {
        names.push_back("KeyValuePairs");
        types.push_back(MT::System(pairName + "[]"));
    }
    Describe(id, MakeClass(name, 0, std::move(names), std::move(types)));
    w_.Int32(dict.Version());
    Schedule(comparerKey, Kind::Comparer);
    w_.Int32(dict.HashSize());
    if (hasPairs) {
        // The pair array is a new object made for this write: its key is one past the dictionary.
        Schedule(static_cast<const char*>(static_cast<const void*>(&dict)) + 1, Kind::Pairs, which);
    }
}

void Writer::WriteCoord(Coord c) {
    Describe(ValueTypeId(), kCoordSlot, [&] {
        return MakeClass("Coord", library_, {"Row", "Column"},
                         {MT::Of(P::Int32), MT::Of(P::Int32)});
    });
    w_.Int32(c.Row);
    w_.Int32(c.Column);
}

void Writer::WritePairs(const void* key, int32_t id, int which) {
    const void* dict = static_cast<const char*>(key) - 1;
    if (which == 0) {
        auto& d = *static_cast<const NetDictionary<std::string, int32_t>*>(dict);
        w_.BinaryArraySingle(id, d.Count(), MT::System(kStringIntPair));
        const NrbfClass pair =
            MakeClass(kStringIntPair, 0, {"key", "value"}, {MT::String(), MT::Of(P::Int32)});
        int32_t reuse = 0;
        for (const auto& e : d) {
            DescribeEach(pair, reuse);
            String(e.key);
            w_.Int32(e.value);
        }
    } else if (which == 1) {
        auto& d = *static_cast<const NetDictionary<Coord, std::shared_ptr<MapCellData>>*>(dict);
        w_.BinaryArraySingle(id, d.Count(), MT::System(kCellPair));
        const NrbfClass pair =
            MakeClass(kCellPair, 0, {"key", "value"},
                      {MT::Class("Coord", library_), MT::Class("MapCellData", library_)});
        int32_t reuse = 0;
        for (const auto& e : d) {
            DescribeEach(pair, reuse);
            WriteCoord(e.key);
            ScheduleOrNull(e.value.get(), Kind::Cell);
        }
    } else {
        auto& d = *static_cast<const NetDictionary<Coord, std::shared_ptr<ItemObjectData>>*>(dict);
        w_.BinaryArraySingle(id, d.Count(), MT::System(kCropPair));
        const NrbfClass pair =
            MakeClass(kCropPair, 0, {"key", "value"},
                      {MT::Class("Coord", library_), MT::Class("ItemObjectData", library_)});
        int32_t reuse = 0;
        for (const auto& e : d) {
            DescribeEach(pair, reuse);
            WriteCoord(e.key);
            ScheduleOrNull(e.value.get(), Kind::Crop);
        }
    }
}

template <class T>
void Writer::WriteList(const NetList<T>& list, int32_t id, const std::string& name, const MT& items,
                       Kind itemsKind, const void* emptyKey, Slot slot) {
    Describe(id, slot, [&] {
        return MakeClass(name, 0, {"_items", "_size", "_version"},
                         {items, MT::Of(P::Int32), MT::Of(P::Int32)});
    });
    // A list that never grew shares .NET's one empty array of its element type.
    const void* key = list.Capacity() == 0
                          ? emptyKey
                          : static_cast<const char*>(static_cast<const void*>(&list)) + 1;
    Schedule(key, itemsKind);
    w_.Int32(list.Count());
    w_.Int32(list.Version());
}

void Writer::WriteCell(const MapCellData& cell, int32_t id) {
    Describe(id, kCellSlot, [&] {
        return MakeClass("MapCellData", library_, {"CellType"}, {MT::Class("CellType", library_)});
    });
    Describe(ValueTypeId(), kCellTypeSlot,
             [&] { return MakeClass("CellType", library_, {"value__"}, {MT::Of(P::Int32)}); });
    w_.Int32(static_cast<int32_t>(cell.CellType));
}

void Writer::WriteCrop(const ItemObjectData& crop, int32_t id) {
    // The first crop's description names the holder's class, or System.Type when it holds none.
    const bool hasKind = static_cast<bool>(crop.ItemType);
    Describe(id, hasKind ? kCropWithKindSlot : kCropWithoutKindSlot, [&] {
        return MakeClass("ItemObjectData", library_,
                         {"UsedCells", "ItemType", "GrowingTime", "Earning", "TimeElapsed"},
                         {MT::System(kCoordList), MT::System(hasKind ? kTypeHolder : "System.Type"),
                          MT::Of(P::Single), MT::Of(P::Int32), MT::Of(P::Single)});
    });
    ScheduleOrNull(crop.UsedCells.get(), Kind::CoordList);
    ScheduleOrNull(crop.ItemType ? &crop.ItemType.FullName() : nullptr, Kind::TypeHolder);
    w_.Single(crop.GrowingTime);
    w_.Int32(crop.Earning);
    w_.Single(crop.TimeElapsed);
}

void Writer::WriteTypeHolder(const std::string& fullName, int32_t id) {
    Describe(id, kHolderSlot, [] {
        return MakeClass(kTypeHolder, 0, {"Data", "UnityType", "AssemblyName"},
                         {MT::String(), MT::Of(P::Int32), MT::String()});
    });
    FreshString(fullName);
    w_.Int32(kRuntimeTypeUnity);
    FreshString(GameDataSerializer::kLibraryName);
}

// ---------------------------------------------------------------------------------------------
// Reading: the reader hands over one finished object at a time, each after the objects written
// inside it. Each is checked against the shape its class has in a GameData graph and kept as a
// small entry: the value types (Coord, CellType, the key/value pairs), which .NET writes in
// place, go to the object that holds them; every other object is kept by id, and once the
// stream is read the record is joined up from the root, each reference checked for the kind its
// member expects. No kind holds an object of its own kind or of one above it, so the graph has
// no cycle and a fixed depth: plain code joins it without recursion. An object met again (a
// list shared by two crops) is bound once and shared, as .NET shares it.

struct Field {
    const char* name;
    P primitive;  // P::None: an object member (a reference or null)
};

// Where a value sits ("GameData.MapCells.value.CellType"), for messages: the parts are chained
// on the stack and joined only when something fails.
struct Path {
    Path(const char* text) : part(text) {}  // NOLINT(google-explicit-constructor)
    Path(const Path* outer, const char* text) : parent(outer), part(text) {}
    std::string Text() const { return parent ? parent->Text() + part : std::string(part); }

    const Path* parent = nullptr;
    const char* part;
};

// The kinds of object a GameData graph has; the value types last.
enum class K : uint8_t {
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
bool IsValueType(K k) {
    return k >= K::Coord;
}

// A block made by make_shared beside its object: the counts and the allocator's own header.
constexpr int64_t kSharedBlockBytes = 32;

// An object kept by id until the record is joined up, in 24 bytes. What `flag` and a..d hold
// depends on the kind (see Loader::Keep); for crops and lists `d` is 1 + the object's place
// among the bound objects of its kind once it is bound, for cells `flag` says it is bound.
struct Entry {
    int32_t id = 0;
    K kind = K::String;
    uint8_t flag = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;
};
static_assert(sizeof(Entry) == 24);

// An object written inside the object being read: a value type with its values, or a kept
// object (its id only).
struct Nested {
    int32_t id = 0;
    K kind = K::String;
    int32_t a = 0, b = 0, c = 0;
};

// One element of a KeyValuePairs array. Pairs of a string and an Int32: `a` is the key's string
// id and `value` the number; pairs keyed by a Coord: `a`, `b` its row and column and `value` the
// id of the value object (0: null).
struct Pair {
    int32_t a, b, value;
};

// Which kinds of object may be written in place inside an object of a kind (its members and
// elements of those kinds): anything else is refused as soon as it begins, and no stream nests
// deeper than a record does (GameData, crops, their pairs, a crop, its cell list, its array,
// a Coord).
constexpr bool HoldsInPlace(K holder, K inner) {
    switch (holder) {
        case K::GameData:
            return inner == K::String || inner == K::StringIntDict || inner == K::CellDict ||
                   inner == K::CropDict || inner == K::StringList || inner == K::IntList;
        case K::StringIntDict:
        case K::CellDict:
        case K::CropDict:
            return inner == K::Comparer || inner == K::Pairs;
        case K::Pairs:
            return inner == K::StringIntPair || inner == K::CellPair || inner == K::CropPair;
        case K::StringIntPair:
        case K::StringItems:
        case K::Holder:
            return inner == K::String;
        case K::CellPair:
            return inner == K::Coord || inner == K::Cell;
        case K::CropPair:
            return inner == K::Coord || inner == K::Crop;
        case K::Cell:
            return inner == K::CellType;
        case K::Crop:
            return inner == K::CoordList || inner == K::Holder;
        case K::StringList:
            return inner == K::StringItems;
        case K::IntList:
            return inner == K::IntItems;
        case K::CoordList:
            return inner == K::CoordItems;
        case K::CoordItems:
            return inner == K::Coord;
        default:
            return false;
    }
}

constexpr size_t kKinds = static_cast<size_t>(K::CropPair) + 1;
// The same as a table, looked up for every object.
constexpr std::array<std::array<bool, kKinds>, kKinds> kHoldsInPlace = [] {
    std::array<std::array<bool, kKinds>, kKinds> table{};
    for (size_t h = 0; h < kKinds; ++h)
        for (size_t i = 0; i < kKinds; ++i)
            table[h][i] = HoldsInPlace(static_cast<K>(h), static_cast<K>(i));
    return table;
}();
bool MayHoldInPlace(K holder, K inner) {
    return kHoldsInPlace[static_cast<size_t>(holder)][static_cast<size_t>(inner)];
}

class Loader : public NrbfSink {
  public:
    Loader(const NrbfDocument& tables, NrbfBudget& budget, std::string& error)
        : doc_(tables), budget_(budget), error_(error) {}

    std::string Begin(const NrbfObject& o, bool nested) override;
    std::string Object(const NrbfObject& o, const NrbfValue* values, bool nested) override;
    // GameData's members.
    size_t MemberLimit() const override { return GameData::kMemberNames.size(); }
    // Once the whole stream is read: the record from the root.
    std::shared_ptr<GameData> Run();

  private:
    bool IndexById();
    // Whether the object's class declares every member a primitive (worked out once per class).
    bool PrimitiveOnly(const NrbfObject& o) {
        if (o.kind != NrbfObject::Kind::Class) return false;
        const auto at = static_cast<size_t>(o.classIndex);
        if (primitiveOnly_.size() <= at) primitiveOnly_.resize(at + 1, -1);
        int8_t& known = primitiveOnly_[at];
        if (known < 0) {
            known = 1;
            for (const NrbfMemberType& t : doc_.classes[at].memberTypes)
                if (t.binary != NrbfBinaryType::Primitive) known = 0;
        }
        return known == 1;
    }
    std::vector<int8_t> primitiveOnly_;  // per class: -1 not yet known
    // A class of Coord or CellType whose every member is declared a primitive: after one object
    // of it passed, the places of its members are all the next ones need.
    void RememberValueClass(int32_t classIndex, K kind) {
        const NrbfClass& c = doc_.classes[static_cast<size_t>(classIndex)];
        for (const NrbfMemberType& t : c.memberTypes)
            if (t.binary != NrbfBinaryType::Primitive) return;
        const auto at = static_cast<size_t>(classIndex);
        if (checkedValueClass_.size() <= at) checkedValueClass_.resize(at + 1);
        auto& known = checkedValueClass_[at];
        const char* first = kind == K::Coord ? "Row" : "value__";
        for (size_t m = 0; m < c.memberNames.size(); ++m) {
            if (c.memberNames[m] == first) known.second[0] = static_cast<uint32_t>(m);
            if (kind == K::Coord && c.memberNames[m] == "Column")
                known.second[1] = static_cast<uint32_t>(m);
        }
        known.first = true;
    }
    std::vector<std::pair<bool, std::array<uint32_t, 2>>> checkedValueClass_;
    std::string lastKindName_;  // the kind of the crop bound last, and its Type
    Type lastKind_;

  private:
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what;
        return false;
    }
    // Counts memory the load holds against its budget.
    bool Hold(int64_t bytes) {
        return budget_.Hold(bytes) || Fail("a save file of this size cannot hold so much");
    }
    // Makes room for `n` elements in all before they are added, the growth counted first.
    template <class Container>
    bool RoomFor(Container& c, size_t n) {
        if (n <= c.capacity()) return true;
        const size_t grown = std::max(n, 2 * c.capacity());
        if (!Hold(static_cast<int64_t>((grown - c.capacity()) *
                                       sizeof(typename Container::value_type))))
            return false;
        c.reserve(grown);
        return true;
    }

    const std::string& Stripped(int32_t classIndex) {
        while (stripped_.size() <= static_cast<size_t>(classIndex))
            stripped_.push_back(NrbfStripAssemblies(doc_.classes[stripped_.size()].name));
        return stripped_[static_cast<size_t>(classIndex)];
    }
    bool Classify(const NrbfObject& o, K& kind);
    bool ClassifyClass(const NrbfObject& o, K& kind);
    bool Keep(const NrbfObject& o, const NrbfValue* values, const Nested* children, K kind,
              Entry& entry, Nested& self);

    // For each of `fields`, the index of the class member of that name (the last one, should
    // a name repeat), or -1; worked out once per class and field list.
    const std::vector<int>& Order(int32_t classIndex, const Field* fields, size_t n) {
        // Objects of one class mostly come in runs.
        if (classIndex == lastOrderClass_ && fields == lastOrderFields_) return *lastOrder_;
        // Worked out first: working one out may move the others.
        const std::vector<int>& order = OrderOf(classIndex, fields, n);
        lastOrderClass_ = classIndex;
        lastOrderFields_ = fields;
        lastOrder_ = &order;
        return order;
    }
    const std::vector<int>& OrderOf(int32_t classIndex, const Field* fields, size_t n) {
        if (orders_.size() <= static_cast<size_t>(classIndex))
            orders_.resize(static_cast<size_t>(classIndex) + 1);
        auto& known = orders_[static_cast<size_t>(classIndex)];
        for (const auto& [list, order] : known)
            if (list == fields) return order;
        const NrbfClass& c = doc_.classes[static_cast<size_t>(classIndex)];
        std::vector<int> order(n, -1);
        for (size_t i = 0; i < n; ++i)
            for (size_t m = 0; m < c.memberNames.size(); ++m)
                if (c.memberNames[m] == fields[i].name) order[i] = static_cast<int>(m);
        known.emplace_back(fields, std::move(order));
        return known.back().second;
    }

    // Looks the members up by name; the class must have exactly these members, the primitive
    // ones holding their primitive type and the others a reference or null. `child[i]` is the
    // object written in member i, if one was.
    template <size_t N>
    bool Fields(const NrbfObject& o, const NrbfValue* values, const Nested* children,
                const Field (&fields)[N], const NrbfValue** out, const Nested** child,
                const Path& where) {
        const NrbfClass& c = doc_.ClassOf(o);
        if (c.memberNames.size() != N || o.valueCount != N)
            return Fail(where.Text() + ": " + std::to_string(c.memberNames.size()) +
                        " members where " + std::to_string(N) + " belong");
        const std::vector<int>& order = Order(o.classIndex, fields, N);
        for (size_t i = 0; i < N; ++i) {
            if (order[i] < 0) return Fail(where.Text() + ": no member " + fields[i].name);
            out[i] = &values[order[i]];
            const NrbfValue& v = *out[i];
            bool ok = fields[i].primitive == P::None ? (v.IsNull() && v.count == 1) || v.IsObject()
                                                     : v.IsPrimitive(fields[i].primitive);
            if (!ok)
                return Fail(where.Text() + "." + fields[i].name + ": a value of the wrong type");
            child[i] = nullptr;
            if (v.inlined) {
                size_t before = 0;
                for (int m = 0; m < order[i]; ++m) before += values[m].inlined ? 1 : 0;
                child[i] = &children[before];
            }
        }
        return true;
    }

    // A member that holds a kept object of `kind`: its id, 0 for null. An object written in
    // place must be of that kind; one referred to is checked when the record is joined up.
    bool Id(const NrbfValue& v, const Nested* child, K kind, int32_t& id, const Path& where) {
        id = 0;
        if (v.IsNull()) return true;
        if (v.objectId == 0) return Fail(where.Text() + ": a reference to a missing object");
        if (child && child->kind != kind) return Fail(where.Text() + ": an object of another kind");
        id = v.objectId;
        return true;
    }
    // A member that holds a value type, which is written in place.
    bool Value(const Nested* child, K kind, const Nested*& out, const char* name,
               const Path& where) {
        out = child;
        if (!child || child->kind != kind) return Fail(where.Text() + ": not a " + name);
        return true;
    }

    // --- joining up ---
    // The kept object `id` refers to (nullptr for 0); fails when it is missing or of another
    // kind than `kind`, with "`where`: `wrong`".
    bool Find(int32_t id, K kind, Entry*& out, const Path& where, const std::string& wrong) {
        out = nullptr;
        if (id == 0) return true;
        if (!byId_.empty()) {
            const int64_t at = int64_t{id} - idBase_;
            const uint32_t index = at < 0 || at >= static_cast<int64_t>(byId_.size())
                                       ? kNoEntry
                                       : byId_[static_cast<size_t>(at)];
            if (index == kNoEntry) return Fail(where.Text() + ": a reference to a missing object");
            out = &entries_[index];
            if (out->kind != kind) return Fail(where.Text() + ": " + wrong);
            return true;
        }
        // The objects a dictionary or list refers to mostly follow one another in the stream.
        if (next_ >= ids_.size() || ids_[next_] != id) {
            auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
            if (it == ids_.end() || *it != id)
                return Fail(where.Text() + ": a reference to a missing object");
            next_ = static_cast<size_t>(it - ids_.begin());
        }
        out = &entries_[next_++];
        if (out->kind != kind) return Fail(where.Text() + ": " + wrong);
        return true;
    }
    template <class T>
    bool Recall(const Entry* e, const std::vector<std::shared_ptr<T>>& kind,
                std::shared_ptr<T>& out) {
        if (e->d == 0) return false;
        out = kind[static_cast<size_t>(e->d - 1)];
        return true;
    }
    template <class T>
    void Remember(Entry* e, std::vector<std::shared_ptr<T>>& kind,
                  const std::shared_ptr<T>& value) {
        kind.push_back(value);
        e->d = static_cast<int32_t>(kind.size());
    }

    // The text of a string, in place; `present` false for null.
    bool Text(int32_t id, std::string_view& out, bool& present, const Path& where) {
        Entry* e;
        present = false;
        out = {};
        if (!Find(id, K::String, e, where, "not a string")) return false;
        if (!e) return true;
        present = true;
        out = std::string_view(text_).substr(static_cast<uint32_t>(e->a),
                                             static_cast<uint32_t>(e->b));
        return true;
    }

    bool String(int32_t id, std::optional<std::string>& out, const Path& where) {
        Entry* e;
        if (!Find(id, K::String, e, where, "not a string")) return false;
        if (!e) {
            out.reset();
            return true;
        }
        if (e->b >= static_cast<int32_t>(sizeof(std::string) / 2) && !Hold(e->b + 1)) return false;
        out = text_.substr(static_cast<uint32_t>(e->a), static_cast<uint32_t>(e->b));
        return true;
    }

    template <class Dict, class OnPair>
    bool Dictionary(int32_t id, K kind, K pairKind, int32_t keyType, const char* name,
                    std::shared_ptr<Dict>& out, const Path& where, OnPair onPair) {
        Entry* o;
        out.reset();
        if (!Find(id, kind, o, where, std::string("not a ") + name)) return false;
        if (!o) return true;
        Entry* comparer;
        const Path comparerPath{&where, ".Comparer"};
        const char* notDefault = "not the key type's default comparer";
        if (!Find(o->b, K::Comparer, comparer, comparerPath, notDefault)) return false;
        if (!comparer || comparer->a != keyType)
            return Fail(comparerPath.Text() + ": " + notDefault);
        const int32_t hashSize = o->c;
        if (hashSize < 0) return Fail(where.Text() + ".HashSize: negative");
        if (!Hold(kSharedBlockBytes + sizeof(Dict))) return false;
        auto dict = std::make_shared<Dict>();
        dict->BeginRestore(hashSize);
        if (hashSize != 0) {
            if (o->flag == 0) return Fail(where.Text() + ": no KeyValuePairs");
            Entry* pairs;
            const Path pairsPath{&where, ".KeyValuePairs"};
            if (!Find(o->d, K::Pairs, pairs, pairsPath, "not an array of pairs")) return false;
            if (!pairs || pairs->c != 1) return Fail(pairsPath.Text() + ": not an array of pairs");
            if (pairs->b > 0 && pairs->d != static_cast<int32_t>(pairKind))
                return Fail(pairsPath.Text() + ": not a pair");
            if (!Hold(int64_t{pairs->b} * Dict::kBytesPerEntry)) return false;
            dict->Reserve(pairs->b);
            auto pair = pairs_.begin() + pairs->a;
            for (int32_t i = 0; i < pairs->b; ++i, ++pair)
                if (!onPair(*dict, *pair)) return false;
        }
        dict->EndRestore(o->a);
        out = std::move(dict);
        return true;
    }

    // The cell for `key` of `cells`. A cell met again is the one under the key it came with.
    template <class Dict>
    bool Cell(int32_t id, Coord key, const Dict& cells, std::shared_ptr<MapCellData>& out,
              const Path& where) {
        Entry* o;
        out.reset();
        if (!Find(id, K::Cell, o, where, "not a MapCellData")) return false;
        if (!o) return true;
        if (o->flag != 0) {
            out = *cells.Find(Coord(o->b, o->c));
            return true;
        }
        // A state the grid does not know would reach its code unchecked: such a cell is empty,
        // and the rest of the farm is kept.
        auto type = static_cast<gf::CellType>(o->a);
        if (o->a < 0 || o->a > 2) {
            if (unknownCells_++ == 0) {
                firstUnknownCell_ = key;
                firstUnknownValue_ = o->a;
            }
            type = gf::CellType::Empty;
        }
        if (!Hold(kSharedBlockBytes + sizeof(MapCellData))) return false;
        out = std::make_shared<MapCellData>(type);
        o->b = key.Row;
        o->c = key.Column;
        o->flag = 1;
        return true;
    }

    bool Kind(int32_t id, Type& out, const Path& where) {
        Entry* o;
        out = Type();
        if (!Find(id, K::Holder, o, where, "not a class reference")) return false;
        if (!o) return true;
        // Only looked at: the kind's name becomes a Type, the library's name is not kept.
        std::string_view data, assembly;
        bool hasData, hasAssembly;
        if (!Text(o->a, data, hasData, Path{&where, ".Data"}) ||
            !Text(o->c, assembly, hasAssembly, Path{&where, ".AssemblyName"}))
            return false;
        if (o->b != kRuntimeTypeUnity || !hasData)
            return Fail(where.Text() + ": not a class reference");
        if (!IsCropKindName(data))
            return Fail(where.Text() + ": " + std::string(data) + " is not a crop kind");
        // Crops of one kind mostly follow one another.
        if (data != lastKindName_) {
            lastKindName_ = std::string(data);
            lastKind_ = Type::Named(data);
        }
        out = lastKind_;
        return true;
    }

    static float AsSingle(int32_t bits) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    bool Crop(int32_t id, std::shared_ptr<ItemObjectData>& out, const Path& where) {
        Entry* o;
        out.reset();
        if (!Find(id, K::Crop, o, where, "not an ItemObjectData")) return false;
        if (!o || Recall(o, crops_, out)) return true;
        std::shared_ptr<NetList<Coord>> cells;
        Type kind;
        if (!CoordList(o->a, cells, Path{&where, ".UsedCells"}) ||
            !Kind(o->b, kind, Path{&where, ".ItemType"}))
            return false;
        const auto& v = cropValues_[static_cast<size_t>(o->c)];
        if (!Hold(kSharedBlockBytes + sizeof(ItemObjectData))) return false;
        out = std::make_shared<ItemObjectData>(std::move(cells), kind, AsSingle(v[0]), v[1],
                                               AsSingle(v[2]));
        Remember(o, crops_, out);
        return true;
    }

    // The `_items` array of a list.
    bool Items(int32_t id, K kind, Entry*& out, const Path& where) {
        const Path items{&where, "._items"};
        if (!Find(id, kind, out, items, "not the list's array")) return false;
        if (!out) return Fail(items.Text() + ": not the list's array");
        return true;
    }

    template <class T, class ReadItems>
    bool List(int32_t id, K kind, const char* name, std::shared_ptr<NetList<T>>& out,
              std::vector<std::shared_ptr<NetList<T>>>& memo, const Path& where,
              ReadItems readItems) {
        Entry* o;
        out.reset();
        if (!Find(id, kind, o, where, std::string("not a ") + name)) return false;
        if (!o || Recall(o, memo, out)) return true;
        const int32_t size = o->b;
        std::vector<T> slots;
        int32_t capacity = 0;
        if (!readItems(o->a, size, slots, capacity)) return false;
        if (size < 0 || size > capacity)
            return Fail(where.Text() + ": a size outside the list's array");
        if constexpr (!NetList<T>::kKeepsTail) slots.resize(static_cast<size_t>(size));
        if (!Hold(kSharedBlockBytes + sizeof(NetList<T>))) return false;
        out = std::make_shared<NetList<T>>(
            NetList<T>::FromSaved(std::move(slots), capacity, size, o->c));
        Remember(o, memo, out);
        return true;
    }

    bool IntList(int32_t id, std::shared_ptr<NetList<int32_t>>& out, const Path& where) {
        return List<int32_t>(
            id, K::IntList, "List of Int32", out, intLists_, where,
            [&](int32_t items, int32_t, std::vector<int32_t>& slots, int32_t& capacity) {
                Entry* a;
                if (!Items(items, K::IntItems, a, where)) return false;
                capacity = a->b;
                if (!Hold(int64_t{capacity} * static_cast<int64_t>(sizeof(int32_t)))) return false;
                slots.resize(static_cast<size_t>(capacity));
                const auto* raw = reinterpret_cast<const unsigned char*>(text_.data()) +
                                  static_cast<uint32_t>(a->a);
                for (size_t i = 0; i < slots.size(); ++i) {
                    const unsigned char* b = raw + 4 * i;
                    slots[i] = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 |
                                                    uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
                }
                return true;
            });
    }

    bool StringList(int32_t id, std::shared_ptr<NetList<std::string>>& out, const Path& where) {
        return List<std::string>(
            id, K::StringList, "List of String", out, stringLists_, where,
            [&](int32_t items, int32_t size, std::vector<std::string>& slots, int32_t& capacity) {
                Entry* a;
                if (!Items(items, K::StringItems, a, where)) return false;
                capacity = a->b;
                // Every name in use is a string of the record, a run of nulls standing for many:
                // the count is held to what the file can pay for before any is made.
                if (size < 0 || size > capacity)
                    return Fail(where.Text() + ": a size outside the list's array");
                if (!Hold(int64_t{size} * static_cast<int64_t>(sizeof(std::string)))) return false;
                slots.reserve(static_cast<size_t>(size));
                int64_t index = 0;
                for (const NrbfValue& e : stringItems_[static_cast<size_t>(a->a)]) {
                    if (index >= size) break;
                    if (e.IsNull()) {
                        // A null name cannot be a crop kind; it reads as an empty name.
                        for (int32_t n = 0; n < e.count && index < size; ++n, ++index)
                            slots.emplace_back();
                        continue;
                    }
                    if (!e.IsObject())
                        return Fail(where.Text() + "._items: a primitive where an object belongs");
                    std::optional<std::string> s;
                    if (!String(e.objectId, s, Path{&where, "._items"})) return false;
                    if (!s) return Fail(where.Text() + "._items: a reference to a missing object");
                    slots.push_back(std::move(*s));
                    ++index;
                }
                return true;
            });
    }

    bool CoordList(int32_t id, std::shared_ptr<NetList<Coord>>& out, const Path& where) {
        return List<Coord>(
            id, K::CoordList, "List of Coord", out, coordLists_, where,
            [&](int32_t items, int32_t, std::vector<Coord>& slots, int32_t& capacity) {
                Entry* a;
                if (!Items(items, K::CoordItems, a, where)) return false;
                capacity = a->b;
                if (!Hold(int64_t{capacity} * static_cast<int64_t>(sizeof(Coord)))) return false;
                auto from = coords_.begin() + a->a;
                slots.assign(from, from + a->c);
                if (slots.size() != static_cast<size_t>(capacity))
                    return Fail(where.Text() + "._items: missing elements");
                return true;
            });
    }

    const NrbfDocument& doc_;
    NrbfBudget& budget_;
    std::string& error_;
    std::vector<K> open_;  // the kinds of the objects begun and not yet finished, innermost last
    std::vector<std::string> stripped_;  // each class's name without assembly qualifiers
    static constexpr uint8_t kUnclassified = 0xff;
    std::vector<uint8_t> classKinds_;  // each class's kind, or kUnclassified
    int32_t lastElementType_ = -1;     // the element type of the last array met, and its kind
    K lastArrayKind_ = K::Pairs;
    std::vector<std::vector<std::pair<const Field*, std::vector<int>>>> orders_;
    int32_t lastOrderClass_ = -1;
    const Field* lastOrderFields_ = nullptr;
    const std::vector<int>* lastOrder_ = nullptr;

    std::deque<Entry> entries_;
    // The text of the strings and the elements of the Int32 arrays, one after another, so the
    // stream's bytes can go once it is read.
    std::string text_;
    std::vector<Nested> nested_;  // objects written in objects still being read, in order
    std::deque<std::vector<NrbfValue>> stringItems_;
    // The elements of the arrays of Coord and of pairs, one after another (entry: first, count).
    std::deque<Coord> coords_;
    std::deque<Pair> pairs_;
    std::deque<std::array<int32_t, 3>> cropValues_;  // GrowingTime, Earning, TimeElapsed
    // The GameData: its primitive members as they are, its others as ids.
    bool haveRoot_ = false;
    int32_t rootId_ = 0;
    int32_t root_[19] = {};

    // The entries by id: a table over the ids' range when they are dense (as a formatter numbers
    // them), else the entries sorted by id with a plain list of their ids.
    static constexpr uint32_t kNoEntry = UINT32_MAX;
    std::vector<uint32_t> byId_;
    int32_t idBase_ = 0;
    std::vector<int32_t> ids_;                                // the sorted entries' ids
    size_t next_ = 0;                                         // the entry after the one found last
    size_t kept_[static_cast<size_t>(K::CropPair) + 1] = {};  // entries of each kind
    std::vector<std::shared_ptr<NetList<int32_t>>> intLists_;
    std::vector<std::shared_ptr<NetList<std::string>>> stringLists_;
    std::vector<std::shared_ptr<NetList<Coord>>> coordLists_;
    std::vector<std::shared_ptr<ItemObjectData>> crops_;
    // Cells of a state the grid does not know, loaded empty.
    int64_t unknownCells_ = 0;
    Coord firstUnknownCell_;
    int32_t firstUnknownValue_ = 0;

    const std::string kStringIntDictStripped = NrbfStripAssemblies(kStringIntDict);
    const std::string kCellDictStripped = NrbfStripAssemblies(kCellDict);
    const std::string kCropDictStripped = NrbfStripAssemblies(kCropDict);
    const std::string kStringIntPairStripped = NrbfStripAssemblies(kStringIntPair);
    const std::string kCellPairStripped = NrbfStripAssemblies(kCellPair);
    const std::string kCropPairStripped = NrbfStripAssemblies(kCropPair);
    const std::string kIntListStripped = NrbfStripAssemblies(kIntList);
    const std::string kStringListStripped = NrbfStripAssemblies(kStringList);
    const std::string kCoordListStripped = NrbfStripAssemblies(kCoordList);
};

bool Loader::Classify(const NrbfObject& o, K& kind) {
    switch (o.kind) {
        case NrbfObject::Kind::String:
            kind = K::String;
            return true;
        case NrbfObject::Kind::PrimitiveArray:
            kind = K::IntItems;
            return o.elementPrimitive == P::Int32 ||
                   Fail("an array of a primitive type other than Int32");
        case NrbfObject::Kind::StringArray:
            kind = K::StringItems;
            return true;
        case NrbfObject::Kind::ObjectArray:
            kind = K::Pairs;
            return true;
        case NrbfObject::Kind::Array: {
            const NrbfMemberType& t = doc_.ElementType(o);
            if (t.binary == NrbfBinaryType::Primitive)
                return Fail("an array of a primitive type where none belongs");
            if (o.elementTypeIndex != lastElementType_) {
                lastElementType_ = o.elementTypeIndex;
                lastArrayKind_ =
                    t.binary == NrbfBinaryType::Class && NrbfStripAssemblies(t.className) == "Coord"
                        ? K::CoordItems
                        : K::Pairs;
            }
            kind = lastArrayKind_;
            return true;
        }
        case NrbfObject::Kind::Class:
            break;
    }
    // Worked out once per class.
    const auto at = static_cast<size_t>(o.classIndex);
    if (classKinds_.size() <= at) classKinds_.resize(at + 1, kUnclassified);
    if (classKinds_[at] == kUnclassified) {
        if (!ClassifyClass(o, kind)) return false;
        classKinds_[at] = static_cast<uint8_t>(kind);
    }
    kind = static_cast<K>(classKinds_[at]);
    return true;
}

bool Loader::ClassifyClass(const NrbfObject& o, K& kind) {
    const std::string& name = Stripped(o.classIndex);
    const bool game = doc_.ClassOf(o).libraryId != 0;
    struct Named {
        const std::string& name;
        bool game;
        K kind;
    };
    static const std::string kGameData = "GameData", kCoord = "Coord", kCell = "MapCellData",
                             kCellType = "CellType", kCrop = "ItemObjectData";
    const Named known[] = {{kGameData, true, K::GameData},
                           {kCoord, true, K::Coord},
                           {kCell, true, K::Cell},
                           {kCellType, true, K::CellType},
                           {kCrop, true, K::Crop},
                           {kStringIntDictStripped, false, K::StringIntDict},
                           {kCellDictStripped, false, K::CellDict},
                           {kCropDictStripped, false, K::CropDict},
                           {kStringIntPairStripped, false, K::StringIntPair},
                           {kCellPairStripped, false, K::CellPair},
                           {kCropPairStripped, false, K::CropPair},
                           {kIntListStripped, false, K::IntList},
                           {kStringListStripped, false, K::StringList},
                           {kCoordListStripped, false, K::CoordList}};
    for (const Named& n : known)
        if (name == n.name && (game || !n.game)) {
            kind = n.kind;
            return true;
        }
    if (name == kTypeHolder && !game) {
        kind = K::Holder;
        return true;
    }
    for (const char* comparer : {"GenericEqualityComparer`1", "ObjectEqualityComparer`1",
                                 "EqualityComparer`1+DefaultComparer"})
        for (const char* key : {"System.String", "Coord"})
            if (name == kGeneric + comparer + "[[" + key + "]]") {
                if (!doc_.ClassOf(o).memberNames.empty())
                    return Fail(name + ": not the key type's default comparer");
                kind = K::Comparer;
                return true;
            }
    return Fail("an object of class " + doc_.ClassOf(o).name +
                ", which a saved game does not have");
}

std::string Loader::Begin(const NrbfObject& o, bool nested) {
    K kind;
    if (!Classify(o, kind)) return error_;
    if (nested && !open_.empty() && !MayHoldInPlace(open_.back(), kind))
        return "an object out of place";
    if (!RoomFor(open_, open_.size() + 1)) return error_;
    open_.push_back(kind);
    return {};
}

std::string Loader::Object(const NrbfObject& o, const NrbfValue* values, bool nested) {
    K kind = K::String;
    if (o.kind == NrbfObject::Kind::String || PrimitiveOnly(o)) {
        // Strings and classes of primitive members come whole, without a beginning.
        if (!Classify(o, kind)) return error_;
        if (nested && !open_.empty() && !MayHoldInPlace(open_.back(), kind))
            return "an object out of place";
    } else {
        // Begun (and so classified and placed) before its contents were read.
        if (open_.empty()) return "an object out of place";
        kind = open_.back();
        open_.pop_back();
    }
    // The many Coord and CellType values of a record: once the first of a class has passed every
    // check, the class's own description says the rest hold the same members of the same types.
    if (nested && IsValueType(kind) && o.kind == NrbfObject::Kind::Class &&
        static_cast<size_t>(o.classIndex) < checkedValueClass_.size() &&
        checkedValueClass_[static_cast<size_t>(o.classIndex)].first) {
        const auto& at = checkedValueClass_[static_cast<size_t>(o.classIndex)].second;
        if (!RoomFor(nested_, nested_.size() + 1)) return error_;
        nested_.push_back({o.id, kind, values[at[0]].AsInt32(),
                           kind == K::Coord ? values[at[1]].AsInt32() : 0, 0});
        return {};
    }
    // The objects written in this one are the last ones kept for their holder, in order.
    size_t inlined = 0;
    for (uint32_t i = 0; values && i < o.valueCount; ++i) inlined += values[i].inlined ? 1 : 0;
    if (inlined > nested_.size()) return "an object out of place";
    const size_t first = nested_.size() - inlined;
    Entry entry;
    entry.id = o.id;
    entry.kind = kind;
    Nested self;
    self.id = o.id;
    self.kind = kind;
    if (!Keep(o, values, nested_.data() + first, kind, entry, self)) return error_;
    nested_.resize(first);
    if (IsValueType(kind)) {
        if (!nested) return "a value type outside the object that holds it";
    } else {
        entries_.push_back(entry);
        ++kept_[static_cast<size_t>(kind)];
        if (!Hold(sizeof(Entry))) return error_;
    }
    if (nested) {
        if (!RoomFor(nested_, nested_.size() + 1)) return error_;
        nested_.push_back(self);
    }
    if ((kind == K::Coord || kind == K::CellType) && o.kind == NrbfObject::Kind::Class)
        RememberValueClass(o.classIndex, kind);
    return {};
}

bool Loader::Keep(const NrbfObject& o, const NrbfValue* values, const Nested* children, K kind,
                  Entry& entry, Nested& self) {
    switch (kind) {
        case K::String:
        case K::IntItems: {
            entry.a = static_cast<int32_t>(text_.size());
            entry.b = kind == K::String ? static_cast<int32_t>(o.dataSize) : o.length;
            if (!RoomFor(text_, text_.size() + doc_.Data(o).size())) return false;
            text_ += doc_.Data(o);
            return true;
        }
        case K::StringItems:
            entry.a = static_cast<int32_t>(stringItems_.size());
            entry.b = o.length;
            stringItems_.emplace_back(values, values + o.valueCount);
            return Hold(static_cast<int64_t>(sizeof(std::vector<NrbfValue>) +
                                             o.valueCount * sizeof(NrbfValue)));
        case K::CoordItems: {
            if (o.rank != 1 || o.shape != NrbfArrayShape::Single)
                return Fail("an array of Coord of another shape");
            entry.a = static_cast<int32_t>(coords_.size());
            entry.b = o.length;
            entry.c = static_cast<int32_t>(o.valueCount);
            if (!Hold(o.valueCount * sizeof(Coord))) return false;
            for (uint32_t i = 0, child = 0; i < o.valueCount; ++i) {
                if (!values[i].inlined) return Fail("an array of Coord: missing elements");
                const Nested& c = children[child++];
                if (c.kind != K::Coord) return Fail("an array of Coord: not a Coord");
                coords_.emplace_back(c.a, c.b);
            }
            return true;
        }
        case K::Pairs: {
            entry.a = static_cast<int32_t>(pairs_.size());
            entry.b = static_cast<int32_t>(o.valueCount);
            entry.c = o.kind == NrbfObject::Kind::ObjectArray ? 1 : o.rank;
            if (!Hold(o.valueCount * sizeof(Pair))) return false;
            // Every pair of one array is of the same kind (the first one's).
            for (uint32_t i = 0, child = 0; i < o.valueCount; ++i) {
                if (!values[i].inlined) return Fail("KeyValuePairs: not a pair");
                const Nested& c = children[child++];
                if (i == 0) entry.d = static_cast<int32_t>(c.kind);
                if (c.kind != K::StringIntPair && c.kind != K::CellPair && c.kind != K::CropPair)
                    return Fail("KeyValuePairs: not a pair");
                if (static_cast<int32_t>(c.kind) != entry.d)
                    return Fail("KeyValuePairs: pairs of two kinds");
                pairs_.push_back({c.a, c.b, c.c});
            }
            return true;
        }
        case K::Comparer:
            entry.a = Stripped(o.classIndex).find("[[Coord]]") != std::string::npos ? 1 : 0;
            return true;
        default:
            break;
    }
    // A class with members.
    const NrbfValue* f[19];
    const Nested* c[19];
    auto fields = [&](const auto& list, const Path& where) {
        return Fields(o, values, children, list, f, c, where);
    };
    switch (kind) {
        case K::GameData: {
            static const Field list[] = {{"highScore", P::Int32},
                                         {"numberOfSessions", P::Int32},
                                         {"money", P::Int32},
                                         {"playerName", P::None},
                                         {"adsDisabled", P::Boolean},
                                         {"version", P::None},
                                         {"level", P::Int32},
                                         {"stage", P::Int32},
                                         {"audioMuted", P::Boolean},
                                         {"hapticMuted", P::Boolean},
                                         {"AttemptCount", P::Int32},
                                         {"UpgradeData", P::None},
                                         {"MapCells", P::None},
                                         {"ItemObjects", P::None},
                                         {"HasBonusTutorialShown", P::Boolean},
                                         {"UnlockedItems", P::None},
                                         {"levelStartEventLevels", P::None},
                                         {"levelEndEventLevels", P::None},
                                         {"levelFailEventLevels", P::None}};
            if (haveRoot_) return Fail("a second GameData");
            if (!fields(list, "GameData")) return false;
            const K kinds[19] = {K::GameData, K::GameData, K::GameData, K::String,
                                 K::GameData, K::String,   K::GameData, K::GameData,
                                 K::GameData, K::GameData, K::GameData, K::StringIntDict,
                                 K::CellDict, K::CropDict, K::GameData, K::StringList,
                                 K::IntList,  K::IntList,  K::IntList};
            for (int i = 0; i < 19; ++i) {
                if (list[i].primitive != P::None) {
                    root_[i] = f[i]->AsInt32();
                } else if (const std::string where = std::string("GameData.") + list[i].name;
                           !Id(*f[i], c[i], kinds[i], root_[i], where.c_str())) {
                    return false;
                }
            }
            haveRoot_ = true;
            rootId_ = o.id;
            return true;
        }
        case K::StringIntDict:
        case K::CellDict:
        case K::CropDict: {
            const char* where = "a dictionary";
            if (doc_.ClassOf(o).memberNames.size() == 3) {
                static const Field list[] = {
                    {"Version", P::Int32}, {"Comparer", P::None}, {"HashSize", P::Int32}};
                if (!fields(list, where)) return false;
            } else {
                static const Field list[] = {{"Version", P::Int32},
                                             {"Comparer", P::None},
                                             {"HashSize", P::Int32},
                                             {"KeyValuePairs", P::None}};
                if (!fields(list, where)) return false;
                if (!Id(*f[3], c[3], K::Pairs, entry.d, "a dictionary's KeyValuePairs"))
                    return false;
                entry.flag = 1;
            }
            entry.a = f[0]->AsInt32();
            entry.c = f[2]->AsInt32();
            return Id(*f[1], c[1], K::Comparer, entry.b, "a dictionary's Comparer");
        }
        case K::StringIntPair: {
            static const Field list[] = {{"key", P::None}, {"value", P::Int32}};
            if (!fields(list, "a pair")) return false;
            self.c = f[1]->AsInt32();
            return Id(*f[0], c[0], K::String, self.a, "a pair's key");
        }
        case K::CellPair:
        case K::CropPair: {
            static const Field list[] = {{"key", P::None}, {"value", P::None}};
            if (!fields(list, "a pair")) return false;
            const Nested* key;
            if (!Value(c[0], K::Coord, key, "Coord", "a pair's key")) return false;
            self.a = key->a;
            self.b = key->b;
            return Id(*f[1], c[1], kind == K::CellPair ? K::Cell : K::Crop, self.c,
                      "a pair's value");
        }
        case K::Coord: {
            static const Field list[] = {{"Row", P::Int32}, {"Column", P::Int32}};
            if (!fields(list, "Coord")) return false;
            self.a = f[0]->AsInt32();
            self.b = f[1]->AsInt32();
            return true;
        }
        case K::CellType: {
            static const Field list[] = {{"value__", P::Int32}};
            if (!fields(list, "CellType")) return false;
            self.a = f[0]->AsInt32();
            return true;
        }
        case K::Cell: {
            static const Field list[] = {{"CellType", P::None}};
            if (!fields(list, "MapCellData")) return false;
            const Nested* type;
            if (!Value(c[0], K::CellType, type, "CellType", "MapCellData.CellType")) return false;
            entry.a = type->a;
            return true;
        }
        case K::Crop: {
            static const Field list[] = {{"UsedCells", P::None},
                                         {"ItemType", P::None},
                                         {"GrowingTime", P::Single},
                                         {"Earning", P::Int32},
                                         {"TimeElapsed", P::Single}};
            if (!fields(list, "ItemObjectData")) return false;
            entry.c = static_cast<int32_t>(cropValues_.size());
            cropValues_.push_back({f[2]->AsInt32(), f[3]->AsInt32(), f[4]->AsInt32()});
            if (!Hold(sizeof(cropValues_.back()))) return false;
            return Id(*f[0], c[0], K::CoordList, entry.a, "ItemObjectData.UsedCells") &&
                   Id(*f[1], c[1], K::Holder, entry.b, "ItemObjectData.ItemType");
        }
        case K::Holder: {
            static const Field list[] = {
                {"Data", P::None}, {"UnityType", P::Int32}, {"AssemblyName", P::None}};
            if (!fields(list, "a class reference")) return false;
            entry.b = f[1]->AsInt32();
            return Id(*f[0], c[0], K::String, entry.a, "a class reference's Data") &&
                   Id(*f[2], c[2], K::String, entry.c, "a class reference's AssemblyName");
        }
        case K::StringList:
        case K::IntList:
        case K::CoordList: {
            static const Field list[] = {
                {"_items", P::None}, {"_size", P::Int32}, {"_version", P::Int32}};
            if (!fields(list, "a list")) return false;
            entry.b = f[1]->AsInt32();
            entry.c = f[2]->AsInt32();
            const K items = kind == K::StringList ? K::StringItems
                            : kind == K::IntList  ? K::IntItems
                                                  : K::CoordItems;
            return Id(*f[0], c[0], items, entry.a, "a list's _items");
        }
        default:
            return Fail("an object out of place");
    }
}

bool Loader::IndexById() {
    if (entries_.empty()) return true;
    int64_t low = entries_.front().id, high = low;
    for (const Entry& e : entries_) {
        low = std::min<int64_t>(low, e.id);
        high = std::max<int64_t>(high, e.id);
    }
    // A formatter's ids are one counter's values, the value types' among them (negated): the
    // objects kept are one in a few of the range.
    if (high - low < 8 * static_cast<int64_t>(entries_.size()) + 1024) {
        if (!Hold((high - low + 1) * static_cast<int64_t>(sizeof(uint32_t)))) return false;
        idBase_ = static_cast<int32_t>(low);
        byId_.assign(static_cast<size_t>(high - low + 1), kNoEntry);
        for (size_t i = 0; i < entries_.size(); ++i) {
            uint32_t& slot = byId_[static_cast<size_t>(entries_[i].id - low)];
            if (slot != kNoEntry)
                return Fail("object id " + std::to_string(entries_[i].id) + " defined twice");
            slot = static_cast<uint32_t>(i);
        }
        return true;
    }
    // Scattered ids (not a formatter's): sorted in place, the entries are found through a plain
    // list of their ids (nothing refers to an entry by place).
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& x, const Entry& y) { return x.id < y.id; });
    ids_.reserve(entries_.size());
    for (const Entry& e : entries_) {
        if (!ids_.empty() && ids_.back() == e.id)
            return Fail("object id " + std::to_string(e.id) + " defined twice");
        ids_.push_back(e.id);
    }
    return true;
}

std::shared_ptr<GameData> Loader::Run() {
    // Nothing is written in an object still being read any more.
    budget_.Free(static_cast<int64_t>(nested_.capacity() * sizeof(Nested)));
    std::vector<Nested>().swap(nested_);
    // What the record is built of from here on counts too: a file of this size may not claim more.
    if (!Hold(static_cast<int64_t>(
            entries_.size() * sizeof(int32_t) +
            (kept_[static_cast<size_t>(K::Crop)] + kept_[static_cast<size_t>(K::CoordList)]) *
                sizeof(std::shared_ptr<void>))))
        return nullptr;
    if (!IndexById()) return nullptr;
    crops_.reserve(kept_[static_cast<size_t>(K::Crop)]);
    coordLists_.reserve(kept_[static_cast<size_t>(K::CoordList)]);
    if (!haveRoot_ || rootId_ != doc_.rootId) {
        Fail("the root object is not a GameData");
        return nullptr;
    }
    const int32_t* f = root_;
    auto d = std::make_shared<GameData>();
    d->highScore = f[0];
    d->numberOfSessions = f[1];
    d->money = f[2];
    d->adsDisabled = f[4] != 0;
    d->level = f[6];
    d->stage = f[7];
    d->audioMuted = f[8] != 0;
    d->hapticMuted = f[9] != 0;
    d->AttemptCount = f[10];
    d->HasBonusTutorialShown = f[14] != 0;
    bool ok = String(f[3], d->playerName, "GameData.playerName") &&
              String(f[5], d->version, "GameData.version") &&
              Dictionary(f[11], K::StringIntDict, K::StringIntPair, 0, "string dictionary",
                         d->UpgradeData, "GameData.UpgradeData",
                         [&](auto& dict, const Pair& p) {
                             std::optional<std::string> key;
                             if (!String(p.a, key, "GameData.UpgradeData.key")) return false;
                             if (!key) return Fail("GameData.UpgradeData: a null key");
                             if (!dict.Add(*key, p.value))
                                 return Fail("GameData.UpgradeData: a key twice");
                             return true;
                         }) &&
              Dictionary(f[12], K::CellDict, K::CellPair, 1, "cell dictionary", d->MapCells,
                         "GameData.MapCells",
                         [&](auto& dict, const Pair& p) {
                             std::shared_ptr<MapCellData> cell;
                             const Coord key(p.a, p.b);
                             if (!Cell(p.value, key, dict, cell, "GameData.MapCells.value"))
                                 return false;
                             if (!dict.Add(key, std::move(cell)))
                                 return Fail("GameData.MapCells: a key twice");
                             return true;
                         }) &&
              Dictionary(f[13], K::CropDict, K::CropPair, 1, "crop dictionary", d->ItemObjects,
                         "GameData.ItemObjects",
                         [&](auto& dict, const Pair& p) {
                             std::shared_ptr<ItemObjectData> crop;
                             if (!Crop(p.value, crop, "GameData.ItemObjects.value")) return false;
                             if (!dict.Add(Coord(p.a, p.b), std::move(crop)))
                                 return Fail("GameData.ItemObjects: a key twice");
                             return true;
                         }) &&
              StringList(f[15], d->UnlockedItems, "GameData.UnlockedItems") &&
              IntList(f[16], d->levelStartEventLevels, "GameData.levelStartEventLevels") &&
              IntList(f[17], d->levelEndEventLevels, "GameData.levelEndEventLevels") &&
              IntList(f[18], d->levelFailEventLevels, "GameData.levelFailEventLevels");
    if (!ok) return nullptr;
    if (unknownCells_ > 0) {
        const Coord& c = firstUnknownCell_;
        Log::Error("GameData.MapCells: the cell at (" + std::to_string(c.Row) + ", " +
                   std::to_string(c.Column) + ") holds the unknown state " +
                   std::to_string(firstUnknownValue_) + " and loads empty" +
                   (unknownCells_ > 1
                        ? " (and " + std::to_string(unknownCells_ - 1) + " more such cells)"
                        : ""));
    }
    return d;
}

}  // namespace

std::string GameDataSerializer::Serialize(const GameData& data) {
    return Writer().Run(data);
}

namespace {
// What the smallest record costs to read, whatever its file: the reader's tables of its classes
// (a few kilobytes) and the loader's start.
constexpr int64_t kReaderSlack = 8 << 10;
constexpr int64_t kBudgetSlack = 16 << 10;
constexpr int64_t kBudgetPerFileByte = 4;

// `owned`, when given, holds `bytes` and is let go once the stream is read.
std::shared_ptr<GameData> Load(std::string_view bytes, std::string* owned, std::string& error) {
    error.clear();
    NrbfDocument tables;
    std::string binding;
    // The file's bytes, the reading and the record built together may take four times the
    // file (a real record needs about two and a half).
    NrbfBudget budget;
    budget.limit = static_cast<int64_t>(bytes.size()) * kBudgetPerFileByte + kBudgetSlack;
    // The reader keeps the classes (about as long as their descriptions in the file) and the
    // values of the objects it is reading; the objects themselves are the loader's to count.
    budget.readerLimit = static_cast<int64_t>(bytes.size()) + kReaderSlack;
    budget.Hold(static_cast<int64_t>(bytes.size()));
    Loader loader(tables, budget, binding);
    error = NrbfReader::Read(bytes, tables, loader, budget);
    tables.source = {};
    if (owned) {
        std::string().swap(*owned);
        budget.Free(static_cast<int64_t>(bytes.size()));
    }
    if (!error.empty()) return nullptr;
    auto data = loader.Run();
    error = binding;
    if (!data && error.empty()) error = "not a saved game";
    return data;
}
}  // namespace

std::shared_ptr<GameData> GameDataSerializer::Deserialize(std::string_view bytes,
                                                          std::string& error) {
    return Load(bytes, nullptr, error);
}

std::shared_ptr<GameData> GameDataSerializer::Deserialize(std::string&& bytes, std::string& error) {
    std::string owned = std::move(bytes);
    return Load(owned, &owned, error);
}

}  // namespace gf
