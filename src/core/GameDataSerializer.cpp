#include "core/GameDataSerializer.h"

#include <array>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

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

constexpr std::array<const char*, 8> kCropKinds = {"Meat",    "MeatSquare", "Patty", "Ribs",
                                                   "Sausage", "Steak",      "Stick", "TBone"};

using P = NrbfPrimitive;
using MT = NrbfMemberType;

constexpr const char* kGameDataMembers[] = {"highScore",
                                            "numberOfSessions",
                                            "money",
                                            "playerName",
                                            "adsDisabled",
                                            "version",
                                            "level",
                                            "stage",
                                            "audioMuted",
                                            "hapticMuted",
                                            "AttemptCount",
                                            "UpgradeData",
                                            "MapCells",
                                            "ItemObjects",
                                            "HasBonusTutorialShown",
                                            "UnlockedItems",
                                            "levelStartEventLevels",
                                            "levelEndEventLevels",
                                            "levelFailEventLevels"};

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
    static const std::vector<std::string> names(std::begin(kGameDataMembers),
                                                std::end(kGameDataMembers));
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
// Reading: the document is checked against the one shape a GameData graph has. The shape is
// a fixed number of levels deep, so plain code walks it without recursion; an object met again
// (a list shared by two crops) is bound once and shared, as .NET shares it.

struct Field {
    const char* name;
    P primitive;  // P::None: an object member (a reference or null)
};

// Where a value sits ("GameData.MapCells.value.CellType"), for messages: the parts are chained
// on the stack and joined only when something fails.
struct Path {
    Path(const char* text) : part(text) {}  // NOLINT(google-explicit-constructor)
    Path(const Path* parent, const char* text) : parent(parent), part(text) {}
    std::string Text() const { return parent ? parent->Text() + part : std::string(part); }

    const Path* parent = nullptr;
    const char* part;
};

class Binder {
  public:
    Binder(const NrbfDocument& doc, std::string& error)
        : doc_(doc),
          error_(error),
          stripped_(doc.classes.size()),
          orders_(doc.classes.size()),
          bound_(doc.objects.size()) {
        for (size_t i = 0; i < doc.classes.size(); ++i)
            stripped_[i] = NrbfStripAssemblies(doc.classes[i].name);
    }

    std::shared_ptr<GameData> Run();

  private:
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what;
        return false;
    }

    // Callers check the object's class first: the class decides which vector it belongs to.
    template <class T>
    bool Recall(const NrbfObject* o, const std::vector<std::shared_ptr<T>>& kind,
                std::shared_ptr<T>& out) {
        const uint32_t b = bound_[static_cast<size_t>(o - doc_.objects.data())];
        if (b == 0) return false;
        out = kind[b - 1];
        return true;
    }
    template <class T>
    void Remember(const NrbfObject* o, std::vector<std::shared_ptr<T>>& kind,
                  const std::shared_ptr<T>& value) {
        kind.push_back(value);
        bound_[static_cast<size_t>(o - doc_.objects.data())] = static_cast<uint32_t>(kind.size());
    }

    // The object a value refers to, or nullptr for null; fails on anything else.
    bool Ref(const NrbfValue& v, const NrbfObject*& out, const Path& where) {
        out = nullptr;
        if (v.IsNull()) return v.count == 1 || Fail(where.Text() + ": a run of nulls");
        if (!v.IsObject()) return Fail(where.Text() + ": a primitive where an object belongs");
        out = doc_.Find(v.objectId);
        if (!out) return Fail(where.Text() + ": a reference to a missing object");
        return true;
    }

    // A class object named `name` (assembly qualifiers of generic arguments ignored). Game
    // classes must come from a library record, whatever its name.
    bool IsClass(const NrbfObject* o, std::string_view name, bool gameClass) {
        if (!o || o->kind != NrbfObject::Kind::Class) return false;
        if (gameClass && doc_.ClassOf(*o).libraryId == 0) return false;
        return stripped_[static_cast<size_t>(o->classIndex)] == name;
    }

    // For each of `fields`, the index of the class member of that name (the last one, should
    // a name repeat), or -1; worked out once per class and field list.
    const std::vector<int>& Order(int32_t classIndex, const Field* fields, size_t n) {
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
    // ones holding their primitive type and the others a reference or null.
    template <size_t N>
    bool Fields(const NrbfObject& o, const Field (&fields)[N], const NrbfValue* (&out)[N],
                const Path& where) {
        const NrbfClass& c = doc_.ClassOf(o);
        if (c.memberNames.size() != N || o.valueCount != N)
            return Fail(where.Text() + ": " + std::to_string(c.memberNames.size()) +
                        " members where " + std::to_string(N) + " belong");
        const NrbfValue* values = doc_.Values(o);
        const std::vector<int>& order = Order(o.classIndex, fields, N);
        for (size_t i = 0; i < N; ++i) {
            if (order[i] < 0) return Fail(where.Text() + ": no member " + fields[i].name);
            out[i] = &values[order[i]];
            const NrbfValue& v = *out[i];
            bool ok = fields[i].primitive == P::None ? (v.IsNull() && v.count == 1) || v.IsObject()
                                                     : v.IsPrimitive(fields[i].primitive);
            if (!ok)
                return Fail(where.Text() + "." + fields[i].name + ": a value of the wrong type");
        }
        return true;
    }

    bool String(const NrbfValue& v, std::optional<std::string>& out, const Path& where) {
        const NrbfObject* o;
        if (!Ref(v, o, where)) return false;
        if (!o) {
            out.reset();
            return true;
        }
        if (o->kind != NrbfObject::Kind::String) return Fail(where.Text() + ": not a string");
        out = std::string(doc_.Data(*o));
        return true;
    }

    bool Coordinate(const NrbfValue& v, Coord& out, const Path& where) {
        const NrbfObject* o;
        if (!Ref(v, o, where)) return false;
        if (!IsClass(o, "Coord", true)) return Fail(where.Text() + ": not a Coord");
        static const Field fields[] = {{"Row", P::Int32}, {"Column", P::Int32}};
        const NrbfValue* f[2];
        if (!Fields(*o, fields, f, where)) return false;
        out = Coord(f[0]->AsInt32(), f[1]->AsInt32());
        return true;
    }

    // The `_items` array of a list: its length and its element entries.
    bool Items(const NrbfValue& v, NrbfObject::Kind kind, const NrbfObject*& out,
               const Path& where) {
        if (!Ref(v, out, where)) return false;
        if (!out || out->kind != kind) return Fail(where.Text() + "._items: not the list's array");
        return true;
    }

    template <class T, class ReadItems>
    bool List(const NrbfValue& v, const std::string& name, std::shared_ptr<NetList<T>>& out,
              std::vector<std::shared_ptr<NetList<T>>>& memo, const Path& where,
              ReadItems readItems) {
        const NrbfObject* o;
        if (!Ref(v, o, where)) return false;
        out.reset();
        if (!o) return true;
        if (!IsClass(o, name, false)) return Fail(where.Text() + ": not a " + name);
        if (Recall(o, memo, out)) return true;
        static const Field fields[] = {
            {"_items", P::None}, {"_size", P::Int32}, {"_version", P::Int32}};
        const NrbfValue* f[3];
        if (!Fields(*o, fields, f, where)) return false;
        int32_t size = f[1]->AsInt32();
        std::vector<T> slots;
        int32_t capacity = 0;
        if (!readItems(*f[0], size, slots, capacity)) return false;
        if (size < 0 || size > capacity)
            return Fail(where.Text() + ": a size outside the list's array");
        if constexpr (!NetList<T>::kKeepsTail) slots.resize(static_cast<size_t>(size));
        out = std::make_shared<NetList<T>>(
            NetList<T>::FromSaved(std::move(slots), capacity, size, f[2]->AsInt32()));
        Remember(o, memo, out);
        return true;
    }

    bool IntList(const NrbfValue& v, std::shared_ptr<NetList<int32_t>>& out, const Path& where) {
        return List<int32_t>(
            v, kIntListStripped, out, intLists_, where,
            [&](const NrbfValue& items, int32_t, std::vector<int32_t>& slots, int32_t& capacity) {
                const NrbfObject* a;
                if (!Items(items, NrbfObject::Kind::PrimitiveArray, a, where)) return false;
                if (a->elementPrimitive != P::Int32)
                    return Fail(where.Text() + "._items: not Int32");
                capacity = a->length;
                slots.resize(static_cast<size_t>(capacity));
                const auto* raw = reinterpret_cast<const unsigned char*>(doc_.Data(*a).data());
                for (size_t i = 0; i < slots.size(); ++i) {
                    const unsigned char* b = raw + 4 * i;
                    slots[i] = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 |
                                                    uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
                }
                return true;
            });
    }

    bool StringList(const NrbfValue& v, std::shared_ptr<NetList<std::string>>& out,
                    const Path& where) {
        return List<std::string>(v, kStringListStripped, out, stringLists_, where,
                                 [&](const NrbfValue& items, int32_t size,
                                     std::vector<std::string>& slots, int32_t& capacity) {
                                     const NrbfObject* a;
                                     if (!Items(items, NrbfObject::Kind::StringArray, a, where))
                                         return false;
                                     capacity = a->length;
                                     const NrbfValue* e = doc_.Values(*a);
                                     int64_t index = 0;
                                     for (uint32_t i = 0; i < a->valueCount; ++i) {
                                         if (e[i].IsNull()) {
                                             // A null name cannot be a crop kind; it reads as an
                                             // empty name.
                                             for (int32_t n = 0; n < e[i].count && index < size;
                                                  ++n, ++index)
                                                 slots.emplace_back();
                                             index += 0;
                                             if (index >= size) break;
                                             continue;
                                         }
                                         if (index >= size) break;
                                         std::optional<std::string> s;
                                         if (!String(e[i], s, Path{&where, "._items"}))
                                             return false;
                                         slots.push_back(std::move(*s));
                                         ++index;
                                     }
                                     return true;
                                 });
    }

    bool CoordList(const NrbfValue& v, std::shared_ptr<NetList<Coord>>& out, const Path& where) {
        return List<Coord>(
            v, kCoordListStripped, out, coordLists_, where,
            [&](const NrbfValue& items, int32_t, std::vector<Coord>& slots, int32_t& capacity) {
                const NrbfObject* a;
                if (!Items(items, NrbfObject::Kind::Array, a, where)) return false;
                if (a->rank != 1 || a->shape != NrbfArrayShape::Single ||
                    doc_.ElementType(*a).binary != NrbfBinaryType::Class ||
                    NrbfStripAssemblies(doc_.ElementType(*a).className) != "Coord")
                    return Fail(where.Text() + "._items: not an array of Coord");
                capacity = a->length;
                slots.reserve(a->valueCount);
                const NrbfValue* e = doc_.Values(*a);
                for (uint32_t i = 0; i < a->valueCount; ++i) {
                    Coord c;
                    if (!Coordinate(e[i], c, Path{&where, "._items"})) return false;
                    slots.push_back(c);
                }
                if (slots.size() != static_cast<size_t>(capacity))
                    return Fail(where.Text() + "._items: missing elements");
                return true;
            });
    }

    // The shared part of the three dictionaries: the checks of .NET's own OnDeserialization.
    // `pair` is called for each key/value pair object in file order.
    template <class Dict, class Pair>
    bool Dictionary(const NrbfValue& v, const std::string& name, const std::string& pairName,
                    const std::string& keyType, std::shared_ptr<Dict>& out, const Path& where,
                    Pair pair) {
        const NrbfObject* o;
        if (!Ref(v, o, where)) return false;
        out.reset();
        if (!o) return true;
        if (!IsClass(o, name, false)) return Fail(where.Text() + ": not a " + name);
        const NrbfClass& c = doc_.ClassOf(*o);
        const NrbfValue* f[4] = {};
        if (c.memberNames.size() == 3) {
            static const Field fields[] = {
                {"Version", P::Int32}, {"Comparer", P::None}, {"HashSize", P::Int32}};
            const NrbfValue* g[3];
            if (!Fields(*o, fields, g, where)) return false;
            std::copy(g, g + 3, f);
        } else {
            static const Field fields[] = {{"Version", P::Int32},
                                           {"Comparer", P::None},
                                           {"HashSize", P::Int32},
                                           {"KeyValuePairs", P::None}};
            if (!Fields(*o, fields, f, where)) return false;
        }
        const NrbfObject* comparer;
        if (!Ref(*f[1], comparer, Path{&where, ".Comparer"})) return false;
        bool knownComparer = false;
        for (const char* kind : {"GenericEqualityComparer`1", "ObjectEqualityComparer`1",
                                 "EqualityComparer`1+DefaultComparer"})
            knownComparer |= IsClass(comparer, kGeneric + kind + "[[" + keyType + "]]", false);
        if (!knownComparer || doc_.ClassOf(*comparer).memberNames.size() != 0)
            return Fail(where.Text() + ".Comparer: not the key type's default comparer");
        const int32_t hashSize = f[2]->AsInt32();
        if (hashSize < 0) return Fail(where.Text() + ".HashSize: negative");
        auto dict = std::make_shared<Dict>();
        dict->BeginRestore(hashSize);
        if (hashSize != 0) {
            const NrbfObject* pairs;
            if (!f[3] || !Ref(*f[3], pairs, Path{&where, ".KeyValuePairs"}))
                return Fail(where.Text() + ": no KeyValuePairs");
            if (!pairs ||
                (pairs->kind != NrbfObject::Kind::Array &&
                 pairs->kind != NrbfObject::Kind::ObjectArray) ||
                pairs->rank != 1)
                return Fail(where.Text() + ".KeyValuePairs: not an array of pairs");
            const NrbfValue* e = doc_.Values(*pairs);
            static const Field fields[] = {{"key", P::None}, {"value", P::None}};
            static const Field intFields[] = {{"key", P::None}, {"value", P::Int32}};
            const bool intValues = pairName == kStringIntPairStripped;
            for (uint32_t i = 0; i < pairs->valueCount; ++i) {
                const NrbfObject* p;
                if (!Ref(e[i], p, Path{&where, ".KeyValuePairs"})) return false;
                if (!IsClass(p, pairName, false))
                    return Fail(where.Text() + ".KeyValuePairs: not a pair");
                const NrbfValue* kv[2];
                if (!Fields(*p, intValues ? intFields : fields, kv, Path{&where, ".KeyValuePairs"}))
                    return false;
                if (!pair(*dict, *kv[0], *kv[1])) return false;
            }
        }
        dict->EndRestore(f[0]->AsInt32());
        out = std::move(dict);
        return true;
    }

    bool Cell(const NrbfValue& v, std::shared_ptr<MapCellData>& out, const Path& where) {
        const NrbfObject* o;
        if (!Ref(v, o, where)) return false;
        out.reset();
        if (!o) return true;
        if (!IsClass(o, "MapCellData", true)) return Fail(where.Text() + ": not a MapCellData");
        if (Recall(o, cells_, out)) return true;
        static const Field fields[] = {{"CellType", P::None}};
        const NrbfValue* f[1];
        if (!Fields(*o, fields, f, where)) return false;
        const NrbfObject* e;
        if (!Ref(*f[0], e, Path{&where, ".CellType"})) return false;
        if (!IsClass(e, "CellType", true)) return Fail(where.Text() + ".CellType: not a CellType");
        static const Field enumFields[] = {{"value__", P::Int32}};
        const NrbfValue* ev[1];
        if (!Fields(*e, enumFields, ev, Path{&where, ".CellType"})) return false;
        int32_t value = ev[0]->AsInt32();
        // A state the grid does not know would reach its code unchecked.
        if (value < 0 || value > 2) return Fail(where.Text() + ".CellType: unknown value");
        out = std::make_shared<MapCellData>(static_cast<gf::CellType>(value));
        Remember(o, cells_, out);
        return true;
    }

    bool Kind(const NrbfValue& v, Type& out, const Path& where) {
        const NrbfObject* o;
        if (!Ref(v, o, where)) return false;
        out = Type();
        if (!o) return true;
        if (!IsClass(o, kTypeHolder, false) || doc_.ClassOf(*o).libraryId != 0)
            return Fail(where.Text() + ": not a class reference");
        static const Field fields[] = {
            {"Data", P::None}, {"UnityType", P::Int32}, {"AssemblyName", P::None}};
        const NrbfValue* f[3];
        if (!Fields(*o, fields, f, where)) return false;
        std::optional<std::string> data, assembly;
        if (!String(*f[0], data, Path{&where, ".Data"}) ||
            !String(*f[2], assembly, Path{&where, ".AssemblyName"}))
            return false;
        if (f[1]->AsInt32() != kRuntimeTypeUnity || !data)
            return Fail(where.Text() + ": not a class reference");
        for (const char* kind : kCropKinds)
            if (*data == kind) {
                out = Type::Named(*data);
                return true;
            }
        return Fail(where.Text() + ": " + *data + " is not a crop kind");
    }

    bool Crop(const NrbfValue& v, std::shared_ptr<ItemObjectData>& out, const Path& where) {
        const NrbfObject* o;
        if (!Ref(v, o, where)) return false;
        out.reset();
        if (!o) return true;
        if (!IsClass(o, "ItemObjectData", true))
            return Fail(where.Text() + ": not an ItemObjectData");
        if (Recall(o, crops_, out)) return true;
        static const Field fields[] = {{"UsedCells", P::None},
                                       {"ItemType", P::None},
                                       {"GrowingTime", P::Single},
                                       {"Earning", P::Int32},
                                       {"TimeElapsed", P::Single}};
        const NrbfValue* f[5];
        if (!Fields(*o, fields, f, where)) return false;
        std::shared_ptr<NetList<Coord>> cells;
        Type kind;
        if (!CoordList(*f[0], cells, Path{&where, ".UsedCells"}) ||
            !Kind(*f[1], kind, Path{&where, ".ItemType"}))
            return false;
        out = std::make_shared<ItemObjectData>(std::move(cells), kind, f[2]->AsSingle(),
                                               f[3]->AsInt32(), f[4]->AsSingle());
        Remember(o, crops_, out);
        return true;
    }

    const NrbfDocument& doc_;
    std::string& error_;
    std::vector<std::string> stripped_;  // each class's name without assembly qualifiers
    std::vector<std::vector<std::pair<const Field*, std::vector<int>>>> orders_;
    // An object met again (a list shared by two crops) is bound once: bound_ holds, for each
    // object of the document, 1 + its place in the vector of its class below, or 0.
    std::vector<uint32_t> bound_;
    std::vector<std::shared_ptr<NetList<int32_t>>> intLists_;
    std::vector<std::shared_ptr<NetList<std::string>>> stringLists_;
    std::vector<std::shared_ptr<NetList<Coord>>> coordLists_;
    std::vector<std::shared_ptr<MapCellData>> cells_;
    std::vector<std::shared_ptr<ItemObjectData>> crops_;

    const std::string kIntListStripped = NrbfStripAssemblies(kIntList);
    const std::string kStringListStripped = NrbfStripAssemblies(kStringList);
    const std::string kCoordListStripped = NrbfStripAssemblies(kCoordList);
    const std::string kStringIntPairStripped = NrbfStripAssemblies(kStringIntPair);
};

std::shared_ptr<GameData> Binder::Run() {
    const NrbfObject* root = doc_.Root();
    if (!IsClass(root, "GameData", true)) {
        Fail("the root object is not a GameData");
        return nullptr;
    }
    static const Field fields[] = {{"highScore", P::Int32},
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
    const NrbfValue* f[19];
    if (!Fields(*root, fields, f, "GameData")) return nullptr;
    auto d = std::make_shared<GameData>();
    d->highScore = f[0]->AsInt32();
    d->numberOfSessions = f[1]->AsInt32();
    d->money = f[2]->AsInt32();
    d->adsDisabled = f[4]->AsBoolean();
    d->level = f[6]->AsInt32();
    d->stage = f[7]->AsInt32();
    d->audioMuted = f[8]->AsBoolean();
    d->hapticMuted = f[9]->AsBoolean();
    d->AttemptCount = f[10]->AsInt32();
    d->HasBonusTutorialShown = f[14]->AsBoolean();
    const std::string stringKey = "System.String";
    const std::string coordKey = "Coord";
    bool ok = String(*f[3], d->playerName, "GameData.playerName") &&
              String(*f[5], d->version, "GameData.version") &&
              Dictionary(*f[11], NrbfStripAssemblies(kStringIntDict), kStringIntPairStripped,
                         stringKey, d->UpgradeData, "GameData.UpgradeData",
                         [&](auto& dict, const NrbfValue& k, const NrbfValue& v) {
                             std::optional<std::string> key;
                             if (!String(k, key, "GameData.UpgradeData.key")) return false;
                             if (!key) return Fail("GameData.UpgradeData: a null key");
                             if (!dict.Add(*key, v.AsInt32()))
                                 return Fail("GameData.UpgradeData: a key twice");
                             return true;
                         }) &&
              Dictionary(*f[12], NrbfStripAssemblies(kCellDict), NrbfStripAssemblies(kCellPair),
                         coordKey, d->MapCells, "GameData.MapCells",
                         [&](auto& dict, const NrbfValue& k, const NrbfValue& v) {
                             Coord key;
                             std::shared_ptr<MapCellData> cell;
                             if (!Coordinate(k, key, "GameData.MapCells.key") ||
                                 !Cell(v, cell, "GameData.MapCells.value"))
                                 return false;
                             if (!dict.Add(key, std::move(cell)))
                                 return Fail("GameData.MapCells: a key twice");
                             return true;
                         }) &&
              Dictionary(*f[13], NrbfStripAssemblies(kCropDict), NrbfStripAssemblies(kCropPair),
                         coordKey, d->ItemObjects, "GameData.ItemObjects",
                         [&](auto& dict, const NrbfValue& k, const NrbfValue& v) {
                             Coord key;
                             std::shared_ptr<ItemObjectData> crop;
                             if (!Coordinate(k, key, "GameData.ItemObjects.key") ||
                                 !Crop(v, crop, "GameData.ItemObjects.value"))
                                 return false;
                             if (!dict.Add(key, std::move(crop)))
                                 return Fail("GameData.ItemObjects: a key twice");
                             return true;
                         }) &&
              StringList(*f[15], d->UnlockedItems, "GameData.UnlockedItems") &&
              IntList(*f[16], d->levelStartEventLevels, "GameData.levelStartEventLevels") &&
              IntList(*f[17], d->levelEndEventLevels, "GameData.levelEndEventLevels") &&
              IntList(*f[18], d->levelFailEventLevels, "GameData.levelFailEventLevels");
    if (!ok) return nullptr;
    return d;
}

}  // namespace

std::string GameDataSerializer::Serialize(const GameData& data) {
    return Writer().Run(data);
}

std::shared_ptr<GameData> GameDataSerializer::Deserialize(std::string_view bytes,
                                                          std::string& error) {
    error.clear();
    NrbfDocument doc;
    error = NrbfReader::Read(bytes, doc);
    if (!error.empty()) return nullptr;
    auto data = Binder(doc, error).Run();
    if (!data && error.empty()) error = "not a saved game";
    return data;
}

}  // namespace gf
