// The save writer: the record as .NET's BinaryFormatter writes the same object graph.
//
// Index:
//   Writer              ids (.NET's counter and its shortcut), strings, class descriptions
//   Writer::Run         the root, then the queue of objects in the order they were met
//   TypeOf, Value       a member's declared type and value, from SavedLayout
//   Write...            the dictionaries, pairs, lists, cells, crops and class references
//
// Before changing it: the saved bytes are compared with Mono's (tests/peer); the order of every
// id request matters, even for an object that already has an id.
#include "core/GameDataWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CropKinds.h"
#include "core/SavedLayout.h"
#include "platform/log.h"
#include "platform/nrbf.h"

namespace gf {

namespace {

using namespace saved;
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

// Object -> id for every object of one save, open addressing over a power-of-two table: one
// allocation for the whole save instead of one per object (a large farm has tens of thousands).
class ObjectIds {
  public:
    void Reserve(size_t n) {
        size_t capacity = 64;
        while (capacity < 2 * n) capacity *= 2;
        Rehash(capacity);
    }
    // The id of `key`, given `id` when it has none yet; `inserted` says which.
    int32_t Emplace(const void* key, int32_t id, bool& inserted) {
        if (2 * (count_ + 1) > slots_.size()) Rehash(std::max<size_t>(64, 2 * slots_.size()));
        for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.key == key) {
                inserted = false;
                return slot.id;
            }
            if (!slot.key) {
                slot = {key, id};
                ++count_;
                inserted = true;
                return id;
            }
        }
    }

  private:
    struct Slot {
        const void* key = nullptr;
        int32_t id = 0;
    };
    size_t Home(const void* key) const {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    void Rehash(size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        count_ = 0;
        bool inserted;
        for (const Slot& s : old)
            if (s.key) Emplace(s.key, s.id, inserted);
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

class Writer {
  public:
    std::string Run(const GameData& d);

  private:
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
        const int32_t id = ids_.Emplace(key, counter_, isNew);
        ++counter_;
        previous_ = key;
        previousId_ = id;
        return id;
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

    MT TypeOf(Wire wire) const;
    template <class Class>
    NrbfClass DescriptionOf() const;
    void Value(int32_t v);
    void Value(bool v);
    void Value(float v);
    void Value(const std::optional<std::string>& v);
    void Value(const std::shared_ptr<NetDictionary<std::string, int32_t>>& v);
    void Value(const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<MapCellData>>>& v);
    void Value(const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>& v);
    void Value(const std::shared_ptr<NetList<std::string>>& v);
    void Value(const std::shared_ptr<NetList<int32_t>>& v);
    void Value(const std::shared_ptr<NetList<Coord>>& v);
    void Value(const Type& v);
    void WriteGameData(const GameData& d, int32_t id);
    template <class Dict>
    void WriteDictionary(const Dict& dict, int32_t id, const std::string& name,
                         const std::string& comparer, const void* comparerKey,
                         const std::string& pairName, int which);
    void WritePairs(const void* dict, int32_t id, int which);
    // The pairs of a dictionary from a Coord to one of the game's classes.
    template <class Data>
    void WriteObjectPairs(const NetDictionary<Coord, std::shared_ptr<Data>>& d, int32_t id,
                          const std::string& pairName, const char* valueClass, Kind valueKind);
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
    ObjectIds ids_;
    std::unordered_map<std::string, int32_t> strings_;
    std::unordered_map<std::string, std::pair<int32_t, std::vector<std::string>>> described_;
    std::vector<Pending> queue_;  // written in order; `next_` is the next to write
    size_t next_ = 0;
    std::array<CachedClass, kSlotCount> cache_;
};

// Identities of the objects .NET shares between lists and dictionaries: the default key
// comparers and the one empty array per element type.
const char kStringComparerKey = 0, kCoordComparerKey = 0;
const char kEmptyStrings = 0, kEmptyInts = 0, kEmptyCoords = 0;

std::string Writer::Run(const GameData& d) {
    // Every cell and crop, and a crop's cell list and kind, gets an id.
    const size_t objects = 64 + (d.MapCells ? static_cast<size_t>(d.MapCells->Count()) : 0) +
                           (d.ItemObjects ? 3 * static_cast<size_t>(d.ItemObjects->Count()) : 0);
    ids_.Reserve(objects);
    queue_.reserve(objects);
    // About what a save of this many objects takes, so the bytes are not moved as they grow.
    out_.reserve(64 * objects);
    bool isNew;
    int32_t root = GetId(&d, isNew);
    w_.Header(root);
    library_ = FreshId();
    w_.Library(library_, kLibraryName);
    WriteGameData(d, root);
    while (next_ < queue_.size()) {
        const Pending p = queue_[next_++];
        switch (p.kind) {
            case Kind::StringIntDict:
                WriteDictionary(*static_cast<const NetDictionary<std::string, int32_t>*>(p.object),
                                p.id, ClassNameOf(Kind::StringIntDict), kStringComparer,
                                &kStringComparerKey, ClassNameOf(Kind::StringIntPair), 0);
                break;
            case Kind::CellDict:
                WriteDictionary(
                    *static_cast<const NetDictionary<Coord, std::shared_ptr<MapCellData>>*>(
                        p.object),
                    p.id, ClassNameOf(Kind::CellDict), kCoordComparer, &kCoordComparerKey,
                    ClassNameOf(Kind::CellPair), 1);
                break;
            case Kind::CropDict:
                WriteDictionary(
                    *static_cast<const NetDictionary<Coord, std::shared_ptr<ItemObjectData>>*>(
                        p.object),
                    p.id, ClassNameOf(Kind::CropDict), kCoordComparer, &kCoordComparerKey,
                    ClassNameOf(Kind::CropPair), 2);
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
                WriteList(*static_cast<const NetList<std::string>*>(p.object), p.id,
                          ClassNameOf(Kind::StringList), MT::StringArray(), Kind::StringItems,
                          &kEmptyStrings, kStringListSlot);
                break;
            case Kind::IntList:
                WriteList(*static_cast<const NetList<int32_t>*>(p.object), p.id,
                          ClassNameOf(Kind::IntList), MT::ArrayOf(P::Int32), Kind::IntItems,
                          &kEmptyInts, kIntListSlot);
                break;
            case Kind::CoordList:
                WriteList(*static_cast<const NetList<Coord>*>(p.object), p.id,
                          ClassNameOf(Kind::CoordList), MT::Class("Coord[]", library_),
                          Kind::CoordItems, &kEmptyCoords, kCoordListSlot);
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
            case Kind::Holder:
                WriteTypeHolder(*static_cast<const std::string*>(p.object), p.id);
                break;
            // Written in place where they are met, never queued.
            case Kind::GameData:
            case Kind::String:
            case Kind::Coord:
            case Kind::CellType:
            case Kind::StringIntPair:
            case Kind::CellPair:
            case Kind::CropPair:
                break;
        }
    }
    w_.MessageEnd();
    return std::move(out_);
}

// The declared type of a member of `wire`.
MT Writer::TypeOf(Wire wire) const {
    switch (wire) {
        case Wire::Int32:
        case Wire::Boolean:
        case Wire::Single:
            return MT::Of(PrimitiveOf(wire));
        case Wire::String:
            return MT::String();
        case Wire::StringIntDictionary:
        case Wire::CellDictionary:
        case Wire::CropDictionary:
        case Wire::StringList:
        case Wire::IntList:
        case Wire::CoordList:
        case Wire::ClassReference:
            return MT::System(ClassNameOf(KindOf(wire)));
        case Wire::CellType:
            return MT::Class(CellTypeClass::kName, library_);
    }
    return {};
}

// A class's description from its members.
template <class Class>
NrbfClass Writer::DescriptionOf() const {
    NrbfClass c;
    c.name = Class::kName;
    c.libraryId = library_;
    ForEachMember<Class>([&](const auto& member, size_t) {
        c.memberNames.emplace_back(member.name);
        c.memberTypes.push_back(TypeOf(member.wire));
    });
    return c;
}

// One member's value, as its type is written.
void Writer::Value(int32_t v) {
    w_.Int32(v);
}
void Writer::Value(bool v) {
    w_.Boolean(v);
}
void Writer::Value(float v) {
    w_.Single(v);
}
void Writer::Value(const std::optional<std::string>& v) {
    String(v);
}
void Writer::Value(const std::shared_ptr<NetDictionary<std::string, int32_t>>& v) {
    ScheduleOrNull(v.get(), Kind::StringIntDict);
}
void Writer::Value(const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<MapCellData>>>& v) {
    ScheduleOrNull(v.get(), Kind::CellDict);
}
void Writer::Value(
    const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>& v) {
    ScheduleOrNull(v.get(), Kind::CropDict);
}
void Writer::Value(const std::shared_ptr<NetList<std::string>>& v) {
    ScheduleOrNull(v.get(), Kind::StringList);
}
void Writer::Value(const std::shared_ptr<NetList<int32_t>>& v) {
    ScheduleOrNull(v.get(), Kind::IntList);
}
void Writer::Value(const std::shared_ptr<NetList<Coord>>& v) {
    ScheduleOrNull(v.get(), Kind::CoordList);
}
void Writer::Value(const Type& v) {
    ScheduleOrNull(v ? &v.FullName() : nullptr, Kind::Holder);
}

void Writer::WriteGameData(const GameData& d, int32_t id) {
    Describe(id, DescriptionOf<GameDataClass>());
    ForEachMember<GameDataClass>([&](const auto& member, size_t) { Value(d.*member.field); });
}

template <class Dict>
void Writer::WriteDictionary(const Dict& dict, int32_t id, const std::string& name,
                             const std::string& comparer, const void* comparerKey,
                             const std::string& pairName, int which) {
    // .NET leaves the pairs out of a dictionary that never had a bucket array.
    const bool hasPairs = dict.HashSize() != 0;
    const auto& m = kDictionaryMembers;
    std::vector<std::string> names = {m[0], m[1], m[2]};
    std::vector<MT> types = {MT::Of(P::Int32), MT::System(comparer), MT::Of(P::Int32)};
    if (hasPairs) {
        names.push_back(m[3]);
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
    Describe(ValueTypeId(), kCoordSlot, [&] { return DescriptionOf<CoordClass>(); });
    ForEachMember<CoordClass>([&](const auto& member, size_t) { Value(c.*member.field); });
}

void Writer::WritePairs(const void* key, int32_t id, int which) {
    const void* dict = static_cast<const char*>(key) - 1;
    if (which == 0) {
        auto& d = *static_cast<const NetDictionary<std::string, int32_t>*>(dict);
        w_.BinaryArraySingle(id, d.Count(), MT::System(ClassNameOf(Kind::StringIntPair)));
        const NrbfClass pair =
            MakeClass(ClassNameOf(Kind::StringIntPair), 0, {kPairMembers[0], kPairMembers[1]},
                      {MT::String(), MT::Of(P::Int32)});
        int32_t reuse = 0;
        for (const auto& e : d) {
            DescribeEach(pair, reuse);
            String(e.key);
            w_.Int32(e.value);
        }
    } else if (which == 1) {
        WriteObjectPairs(
            *static_cast<const NetDictionary<Coord, std::shared_ptr<MapCellData>>*>(dict), id,
            ClassNameOf(Kind::CellPair), kCellName.c_str(), Kind::Cell);
    } else {
        WriteObjectPairs(
            *static_cast<const NetDictionary<Coord, std::shared_ptr<ItemObjectData>>*>(dict), id,
            ClassNameOf(Kind::CropPair), kCropName.c_str(), Kind::Crop);
    }
}

template <class Data>
void Writer::WriteObjectPairs(const NetDictionary<Coord, std::shared_ptr<Data>>& d, int32_t id,
                              const std::string& pairName, const char* valueClass, Kind valueKind) {
    w_.BinaryArraySingle(id, d.Count(), MT::System(pairName));
    const NrbfClass pair =
        MakeClass(pairName, 0, {kPairMembers[0], kPairMembers[1]},
                  {MT::Class("Coord", library_), MT::Class(valueClass, library_)});
    int32_t reuse = 0;
    for (const auto& e : d) {
        DescribeEach(pair, reuse);
        WriteCoord(e.key);
        ScheduleOrNull(e.value.get(), valueKind);
    }
}

template <class T>
void Writer::WriteList(const NetList<T>& list, int32_t id, const std::string& name, const MT& items,
                       Kind itemsKind, const void* emptyKey, Slot slot) {
    Describe(id, slot, [&] {
        const auto& m = kListMembers;
        return MakeClass(name, 0, {m[0], m[1], m[2]}, {items, MT::Of(P::Int32), MT::Of(P::Int32)});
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
    Describe(id, kCellSlot, [&] { return DescriptionOf<MapCellDataClass>(); });
    // The one member, a CellType, is written in place.
    Describe(ValueTypeId(), kCellTypeSlot, [&] {
        return MakeClass(CellTypeClass::kName, library_, {CellTypeClass::kValueMember},
                         {MT::Of(P::Int32)});
    });
    w_.Int32(static_cast<int32_t>(cell.CellType));
}

void Writer::WriteCrop(const ItemObjectData& crop, int32_t id) {
    // The first crop's description names the holder's class, or System.Type when it holds none.
    const bool hasKind = static_cast<bool>(crop.ItemType);
    Describe(id, hasKind ? kCropWithKindSlot : kCropWithoutKindSlot, [&] {
        NrbfClass c = DescriptionOf<ItemObjectDataClass>();
        ForEachMember<ItemObjectDataClass>([&](const auto& member, size_t i) {
            if (member.wire == Wire::ClassReference && !hasKind)
                c.memberTypes[i] = MT::System("System.Type");
        });
        return c;
    });
    ForEachMember<ItemObjectDataClass>(
        [&](const auto& member, size_t) { Value(crop.*member.field); });
}

void Writer::WriteTypeHolder(const std::string& fullName, int32_t id) {
    Describe(id, kHolderSlot, [] {
        const auto& m = kClassReferenceMembers;
        return MakeClass(ClassNameOf(Kind::Holder), 0, {m[0], m[1], m[2]},
                         {MT::String(), MT::Of(P::Int32), MT::String()});
    });
    FreshString(fullName);
    w_.Int32(kRuntimeTypeUnity);
    FreshString(kLibraryName);
}

}  // namespace

std::string GameDataWriter::Write(const GameData& data) {
    return Writer().Run(data);
}

}  // namespace gf
