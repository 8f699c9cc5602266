// The save loader: a sink of the stream reader that checks each object as it is finished and keeps
// a small entry of it, then joins the record up from the root once the stream is read.
//
// Index:
//   Field, FieldsOf          the members a class is checked against (from SavedLayout)
//   K, KindOf, IsValueType   the kinds of object a record has
//   Entry, Nested, Pair      what is kept of each object, with a named view per kind
//   MayHoldInPlace           which kinds may be written inside which
//   Loader                   Begin/Object (the sink), Keep (one object), Run (joining up),
//                            Bind/Dictionary/Cell/Crop/List (the record's parts), the budget
//   GameDataLoader::Load     one load, within a budget sized from what the file holds
//
// Before changing it: every count from the file is paid for against the budget before anything
// is made of it, and a kind may only hold kinds below it (no cycles, a fixed depth).
#include "core/GameDataLoader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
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

// A saved class's members as the loader checks them.
template <class Class>
const std::array<Field, kMemberCount<Class>>& FieldsOf() {
    static const auto list = [] {
        std::array<Field, kMemberCount<Class>> fields{};
        ForEachMember<Class>([&](const auto& member, size_t i) {
            fields[i] = {member.name, PrimitiveOf(member.wire)};
        });
        return fields;
    }();
    return list;
}

// The widest class of the record.
constexpr size_t kMostMembers = kMemberCount<GameDataClass>;

// Where a value sits ("GameData.MapCells.value.CellType"), for messages: the parts are chained
// on the stack and joined only when something fails.
struct Path {
    Path(const char* text) : part(text) {}  // NOLINT(google-explicit-constructor)
    Path(const Path* outer, const char* text) : parent(outer), part(text) {}
    std::string Text() const { return parent ? parent->Text() + part : std::string(part); }

    const Path* parent = nullptr;
    const char* part;
};

// The kinds of object a GameData graph has (SavedLayout.h), the value types last.
using K = saved::Kind;
bool IsValueType(K k) {
    return k >= K::Coord;
}

// A block made by make_shared beside its object: the counts and the allocator's own header.
constexpr int64_t kSharedBlockBytes = 32;
// The most the copies of names may take: far above a real record's (a few kilobytes of names).
constexpr int64_t kMostCopiedBytes = int64_t{16} << 20;

// An object kept by id until the record is joined up, in 24 bytes: four numbers and a flag,
// which each kind reads through a view of its own that names them.
struct Entry {
    int32_t id = 0;
    K kind = K::String;
    uint8_t flag = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;

    // String and IntItems: their bytes, kept in the loader's text.
    struct Text {
        int32_t& start;
        int32_t& length;  // bytes of a string, elements of an Int32 array
    };
    // StringItems: the array's values, kept as they are.
    struct StringItems {
        int32_t& values;  // place in the loader's list of them
        int32_t& length;
    };
    // CoordItems: the array's elements, kept one after another.
    struct CoordItems {
        int32_t& first;
        int32_t& length;
        int32_t& present;  // elements written (a full array has all)
    };
    // Pairs: the key/value pairs, kept one after another.
    struct Pairs {
        int32_t& first;
        int32_t& count;
        int32_t& rank;      // 1 for an array of one dimension
        int32_t& pairKind;  // the first pair's kind; every pair is of it
    };
    struct Comparer {
        int32_t& coordKeys;  // 1: the comparer of Coord keys, 0: of strings
    };
    // The three dictionaries; ids of the objects they refer to.
    struct Dictionary {
        int32_t& version;
        int32_t& comparer;
        int32_t& hashSize;
        int32_t& pairs;
        uint8_t& hasPairs;
    };
    // Cell: its state, and once bound the key it was bound under.
    struct Cell {
        int32_t& state;
        int32_t& row;
        int32_t& column;
        uint8_t& bound;
    };
    // Crop: the ids of its cells and of its kind, its three numbers kept aside.
    struct Crop {
        int32_t& cells;
        int32_t& kind;
        int32_t& numbers;
    };
    // Holder: a class reference.
    struct Holder {
        int32_t& data;
        int32_t& unityType;
        int32_t& assembly;
    };
    // The three lists: the id of their array and their bookkeeping.
    struct List {
        int32_t& items;
        int32_t& size;
        int32_t& version;
    };

    Text AsText() { return {a, b}; }
    StringItems AsStringItems() { return {a, b}; }
    CoordItems AsCoordItems() { return {a, b, c}; }
    Pairs AsPairs() { return {a, b, c, d}; }
    Comparer AsComparer() { return {a}; }
    Dictionary AsDictionary() { return {a, b, c, d, flag}; }
    Cell AsCell() { return {a, b, c, flag}; }
    Crop AsCrop() { return {a, b, c}; }
    Holder AsHolder() { return {a, b, c}; }
    List AsList() { return {a, b, c}; }
    // Crops and lists: 1 + the object's place among the bound objects of its kind, once bound.
    int32_t& BoundPlace() { return d; }
};
static_assert(sizeof(Entry) == 24);

// An object written inside the object being read: a value type with its values, or a kept
// object (its id only).
struct Nested {
    int32_t id = 0;
    K kind = K::String;
    int32_t a = 0, b = 0, c = 0;

    // Coord, and a pair keyed by one: the cell.
    int32_t& Row() { return a; }
    int32_t& Column() { return b; }
    // CellType: the number.
    int32_t& State() { return a; }
    // A pair keyed by a string: the key's id.
    int32_t& KeyString() { return a; }
    // A pair: the number of an Int32 value, else the id of the value object (0: null).
    int32_t& Value() { return c; }
};

// One element of a KeyValuePairs array, as its pair left it: the key (a string's id, or a
// Coord's row and column) and the value (a number, or the id of the value object, 0 for null).
struct Pair {
    int32_t key;        // a string's id, or a Coord key's row
    int32_t keyColumn;  // a Coord key's column
    int32_t value;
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

constexpr size_t kKinds = kKindCount;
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
    size_t MemberLimit() const override { return kMostMembers; }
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
        CheckedValueClass& known = checkedValueClass_[at];
        const auto& coord = MemberNames<CoordClass>();
        const char* first = kind == K::Coord ? coord[0] : CellTypeClass::kValueMember;
        for (size_t m = 0; m < c.memberNames.size(); ++m) {
            if (c.memberNames[m] == first) known.at[0] = static_cast<uint32_t>(m);
            if (kind == K::Coord && c.memberNames[m] == coord[1])
                known.at[1] = static_cast<uint32_t>(m);
        }
        known.kind = kind;
        known.checked = true;
    }
    struct CheckedValueClass {
        bool checked = false;
        K kind = K::Coord;
        std::array<uint32_t, 2> at{};  // the places of Row and Column, or of the value
    };
    std::vector<CheckedValueClass> checkedValueClass_;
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
    // A name's text copied into the record. A name used many times is written once and named by
    // reference after that, so its copies are paid for by what they are, not by the file's
    // length; all of them together stay under kMostCopiedBytes.
    bool HoldCopy(int64_t bytes) {
        copied_ += bytes;
        if (copied_ > kMostCopiedBytes) return Fail("a save file of this size cannot hold so much");
        budget_.limit += bytes;
        return Hold(bytes);
    }
    int64_t copied_ = 0;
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
                const std::array<Field, N>& fields, const NrbfValue** out, const Nested** child,
                const Path& where) {
        const NrbfClass& c = doc_.ClassOf(o);
        if (c.memberNames.size() != N || o.valueCount != N)
            return Fail(where.Text() + ": " + std::to_string(c.memberNames.size()) +
                        " members where " + std::to_string(N) + " belong");
        const std::vector<int>& order = Order(o.classIndex, fields.data(), N);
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
        Entry& bound = *const_cast<Entry*>(e);
        if (bound.BoundPlace() == 0) return false;
        out = kind[static_cast<size_t>(bound.BoundPlace() - 1)];
        return true;
    }
    template <class T>
    void Remember(Entry* e, std::vector<std::shared_ptr<T>>& kind,
                  const std::shared_ptr<T>& value) {
        kind.push_back(value);
        e->BoundPlace() = static_cast<int32_t>(kind.size());
    }

    // The text of a string, in place; `present` false for null.
    bool Text(int32_t id, std::string_view& out, bool& present, const Path& where) {
        Entry* e;
        present = false;
        out = {};
        if (!Find(id, K::String, e, where, "not a string")) return false;
        if (!e) return true;
        present = true;
        const Entry::Text text = e->AsText();
        out = std::string_view(text_).substr(static_cast<uint32_t>(text.start),
                                             static_cast<uint32_t>(text.length));
        return true;
    }

    bool String(int32_t id, std::optional<std::string>& out, const Path& where) {
        Entry* e;
        if (!Find(id, K::String, e, where, "not a string")) return false;
        if (!e) {
            out.reset();
            return true;
        }
        const Entry::Text text = e->AsText();
        if (text.length >= static_cast<int32_t>(sizeof(std::string) / 2) &&
            !HoldCopy(text.length + 1))
            return false;
        out = text_.substr(static_cast<uint32_t>(text.start), static_cast<uint32_t>(text.length));
        return true;
    }

    template <class Dict, class OnPair>
    bool Dictionary(int32_t id, K kind, K pairKind, int32_t keyType, const char* name,
                    std::shared_ptr<Dict>& out, const Path& where, OnPair onPair) {
        Entry* o;
        out.reset();
        if (!Find(id, kind, o, where, std::string("not a ") + name)) return false;
        if (!o) return true;
        const Entry::Dictionary saved = o->AsDictionary();
        const auto& m = kDictionaryMembers;
        Entry* comparer;
        static const std::string comparerName = std::string(".") + m[1];
        const Path comparerPath{&where, comparerName.c_str()};
        const char* notDefault = "not the key type's default comparer";
        if (!Find(saved.comparer, K::Comparer, comparer, comparerPath, notDefault)) return false;
        if (!comparer || comparer->AsComparer().coordKeys != keyType)
            return Fail(comparerPath.Text() + ": " + notDefault);
        const int32_t hashSize = saved.hashSize;
        if (hashSize < 0) return Fail(where.Text() + "." + m[2] + ": negative");
        if (!Hold(kSharedBlockBytes + sizeof(Dict))) return false;
        auto dict = std::make_shared<Dict>();
        dict->BeginRestore(hashSize);
        if (hashSize != 0) {
            if (saved.hasPairs == 0) return Fail(where.Text() + ": no " + m[3]);
            Entry* found;
            static const std::string pairsName = std::string(".") + m[3];
            const Path pairsPath{&where, pairsName.c_str()};
            if (!Find(saved.pairs, K::Pairs, found, pairsPath, "not an array of pairs"))
                return false;
            if (!found || found->AsPairs().rank != 1)
                return Fail(pairsPath.Text() + ": not an array of pairs");
            const Entry::Pairs pairs = found->AsPairs();
            if (pairs.count > 0 && pairs.pairKind != static_cast<int32_t>(pairKind))
                return Fail(pairsPath.Text() + ": not a pair");
            if (!Hold(int64_t{pairs.count} * Dict::kBytesPerEntry)) return false;
            dict->Reserve(pairs.count);
            MakeRoom(*dict, pairs.count);
            auto pair = pairs_.begin() + pairs.first;
            for (int32_t i = 0; i < pairs.count; ++i, ++pair)
                if (!onPair(*dict, *pair)) return false;
        }
        dict->EndRestore(saved.version);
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
        const Entry::Cell cell = o->AsCell();
        if (cell.bound != 0) {
            out = *cells.Find(Coord(cell.row, cell.column));
            return true;
        }
        // A state the grid does not know would reach its code unchecked: such a cell is empty,
        // and the rest of the farm is kept.
        auto type = static_cast<gf::CellType>(cell.state);
        if (cell.state < 0 || cell.state > 2) {
            if (unknownCells_++ == 0) {
                firstUnknownCell_ = key;
                firstUnknownValue_ = cell.state;
            }
            type = gf::CellType::Empty;
        }
        if (!Hold(kSharedBlockBytes + sizeof(MapCellData))) return false;
        out = cellBlock_.Make(type);
        cell.row = key.Row;
        cell.column = key.Column;
        cell.bound = 1;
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
        const Entry::Holder holder = o->AsHolder();
        const auto& m = kClassReferenceMembers;
        static const std::string dataName = std::string(".") + m[0];
        static const std::string assemblyName = std::string(".") + m[2];
        if (!Text(holder.data, data, hasData, Path{&where, dataName.c_str()}) ||
            !Text(holder.assembly, assembly, hasAssembly, Path{&where, assemblyName.c_str()}))
            return false;
        if (holder.unityType != kRuntimeTypeUnity || !hasData)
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
        const Entry::Crop crop = o->AsCrop();
        const auto& names = MemberNames<ItemObjectDataClass>();
        static const std::string cellsName = std::string(".") + names[0];
        static const std::string kindName = std::string(".") + names[1];
        std::shared_ptr<NetList<Coord>> cells;
        Type kind;
        if (!CoordList(crop.cells, cells, Path{&where, cellsName.c_str()}) ||
            !Kind(crop.kind, kind, Path{&where, kindName.c_str()}))
            return false;
        const auto& v = cropValues_[static_cast<size_t>(crop.numbers)];
        if (!Hold(kSharedBlockBytes + sizeof(ItemObjectData))) return false;
        out = cropBlock_.Make(std::move(cells), kind, AsSingle(v[0]), v[1], AsSingle(v[2]));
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
        const Entry::List list = o->AsList();
        const int32_t size = list.size;
        std::vector<T> slots;
        int32_t capacity = 0;
        if (!readItems(list.items, size, slots, capacity)) return false;
        if (size < 0 || size > capacity)
            return Fail(where.Text() + ": a size outside the list's array");
        if constexpr (!NetList<T>::kKeepsTail) slots.resize(static_cast<size_t>(size));
        if (!Hold(kSharedBlockBytes + sizeof(NetList<T>))) return false;
        out = std::make_shared<NetList<T>>(
            NetList<T>::FromSaved(std::move(slots), capacity, size, list.version));
        Remember(o, memo, out);
        return true;
    }

    bool IntList(int32_t id, std::shared_ptr<NetList<int32_t>>& out, const Path& where) {
        return List<int32_t>(
            id, K::IntList, "List of Int32", out, intLists_, where,
            [&](int32_t items, int32_t, std::vector<int32_t>& slots, int32_t& capacity) {
                Entry* a;
                if (!Items(items, K::IntItems, a, where)) return false;
                const Entry::Text elements = a->AsText();
                capacity = elements.length;
                if (!Hold(int64_t{capacity} * static_cast<int64_t>(sizeof(int32_t)))) return false;
                slots.resize(static_cast<size_t>(capacity));
                const auto* raw = reinterpret_cast<const unsigned char*>(text_.data()) +
                                  static_cast<uint32_t>(elements.start);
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
                const Entry::StringItems array = a->AsStringItems();
                capacity = array.length;
                // Every name in use is a string of the record, a run of nulls standing for many:
                // the count is held to what the file can pay for before any is made.
                if (size < 0 || size > capacity)
                    return Fail(where.Text() + ": a size outside the list's array");
                if (!Hold(int64_t{size} * static_cast<int64_t>(sizeof(std::string)))) return false;
                slots.reserve(static_cast<size_t>(size));
                int64_t index = 0;
                for (const NrbfValue& e : stringItems_[static_cast<size_t>(array.values)]) {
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
                const Entry::CoordItems array = a->AsCoordItems();
                capacity = array.length;
                if (!Hold(int64_t{capacity} * static_cast<int64_t>(sizeof(Coord)))) return false;
                auto from = coords_.begin() + array.first;
                slots.assign(from, from + array.present);
                if (slots.size() != static_cast<size_t>(capacity))
                    return Fail(where.Text() + "._items: missing elements");
                return true;
            });
    }

    // GameData's members from what was kept of them: the primitives as they are, the others by
    // the id of the object they refer to.
    bool Bind(int32_t value, int32_t& out, const Path&) {
        out = value;
        return true;
    }
    bool Bind(int32_t value, bool& out, const Path&) {
        out = value != 0;
        return true;
    }
    bool Bind(int32_t id, std::optional<std::string>& out, const Path& where) {
        return String(id, out, where);
    }
    bool Bind(int32_t id, std::shared_ptr<NetDictionary<std::string, int32_t>>& out,
              const Path& where) {
        return Dictionary(id, K::StringIntDict, K::StringIntPair, 0, "string dictionary", out,
                          where, [&](auto& dict, const Pair& p) {
                              std::optional<std::string> key;
                              if (!String(p.key, key, Path{&where, ".key"})) return false;
                              if (!key) return Fail(where.Text() + ": a null key");
                              if (!dict.Add(*key, p.value))
                                  return Fail(where.Text() + ": a key twice");
                              return true;
                          });
    }
    bool Bind(int32_t id, std::shared_ptr<NetDictionary<Coord, std::shared_ptr<MapCellData>>>& out,
              const Path& where) {
        return Dictionary(id, K::CellDict, K::CellPair, 1, "cell dictionary", out, where,
                          [&](auto& dict, const Pair& p) {
                              std::shared_ptr<MapCellData> cell;
                              const Coord key(p.key, p.keyColumn);
                              if (!Cell(p.value, key, dict, cell, Path{&where, ".value"}))
                                  return false;
                              if (!dict.Add(key, std::move(cell)))
                                  return Fail(where.Text() + ": a key twice");
                              return true;
                          });
    }
    bool Bind(int32_t id,
              std::shared_ptr<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>& out,
              const Path& where) {
        return Dictionary(id, K::CropDict, K::CropPair, 1, "crop dictionary", out, where,
                          [&](auto& dict, const Pair& p) {
                              std::shared_ptr<ItemObjectData> crop;
                              if (!Crop(p.value, crop, Path{&where, ".value"})) return false;
                              if (!dict.Add(Coord(p.key, p.keyColumn), std::move(crop)))
                                  return Fail(where.Text() + ": a key twice");
                              return true;
                          });
    }
    bool Bind(int32_t id, std::shared_ptr<NetList<std::string>>& out, const Path& where) {
        return StringList(id, out, where);
    }
    bool Bind(int32_t id, std::shared_ptr<NetList<int32_t>>& out, const Path& where) {
        return IntList(id, out, where);
    }

    // The cells and crops of a dictionary are made in one block each, which every one of them
    // keeps alive (each is an alias of the block), instead of one allocation apiece.
    template <class T>
    struct Block {
        std::shared_ptr<std::vector<T>> items;
        template <class... Args>
        std::shared_ptr<T> Make(Args&&... args) {
            // Never past the room made: the ones made before must stay where they are.
            if (!items || items->size() == items->capacity())
                return std::make_shared<T>(std::forward<Args>(args)...);
            items->emplace_back(std::forward<Args>(args)...);
            return std::shared_ptr<T>(items, &items->back());
        }
        void Reserve(int32_t count) {
            items = std::make_shared<std::vector<T>>();
            items->reserve(static_cast<size_t>(count));
        }
    };
    void MakeRoom(NetDictionary<std::string, int32_t>&, int32_t) {}
    void MakeRoom(NetDictionary<Coord, std::shared_ptr<MapCellData>>&, int32_t count) {
        cellBlock_.Reserve(count);
    }
    void MakeRoom(NetDictionary<Coord, std::shared_ptr<ItemObjectData>>&, int32_t count) {
        cropBlock_.Reserve(count);
    }
    Block<MapCellData> cellBlock_;
    Block<ItemObjectData> cropBlock_;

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
    int32_t root_[kMostMembers] = {};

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
    // The stripped names of the classes of SavedLayout's table, worked out once.
    static const auto kKnown = [] {
        std::vector<std::pair<std::string, const KindClass*>> known;
        for (const KindClass& k : kKindClasses)
            known.emplace_back(k.game ? k.name : NrbfStripAssemblies(k.name), &k);
        return known;
    }();
    for (const auto& [known, k] : kKnown)
        if (name == known && (game || !k->game) && !(game && k->kind == K::Holder)) {
            kind = k->kind;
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
    // The many Coord and CellType values of a record: once the first of a class has passed every
    // check, the class's own description says the rest hold the same members of the same types.
    if (nested && o.kind == NrbfObject::Kind::Class &&
        static_cast<size_t>(o.classIndex) < checkedValueClass_.size()) {
        const CheckedValueClass& known = checkedValueClass_[static_cast<size_t>(o.classIndex)];
        if (known.checked) {
            if (!open_.empty() && !MayHoldInPlace(open_.back(), known.kind))
                return "an object out of place";
            if (!RoomFor(nested_, nested_.size() + 1)) return error_;
            nested_.push_back({o.id, known.kind, values[known.at[0]].AsInt32(),
                               known.kind == K::Coord ? values[known.at[1]].AsInt32() : 0, 0});
            return {};
        }
    }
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
            const Entry::Text text = entry.AsText();
            text.start = static_cast<int32_t>(text_.size());
            text.length = kind == K::String ? static_cast<int32_t>(o.dataSize) : o.length;
            if (!RoomFor(text_, text_.size() + doc_.Data(o).size())) return false;
            text_ += doc_.Data(o);
            return true;
        }
        case K::StringItems:
            entry.AsStringItems().values = static_cast<int32_t>(stringItems_.size());
            entry.AsStringItems().length = o.length;
            stringItems_.emplace_back(values, values + o.valueCount);
            return Hold(static_cast<int64_t>(sizeof(std::vector<NrbfValue>) +
                                             o.valueCount * sizeof(NrbfValue)));
        case K::CoordItems: {
            if (o.rank != 1 || o.shape != NrbfArrayShape::Single)
                return Fail("an array of Coord of another shape");
            const Entry::CoordItems array = entry.AsCoordItems();
            array.first = static_cast<int32_t>(coords_.size());
            array.length = o.length;
            array.present = static_cast<int32_t>(o.valueCount);
            if (!Hold(o.valueCount * sizeof(Coord))) return false;
            for (uint32_t i = 0, child = 0; i < o.valueCount; ++i) {
                if (!values[i].inlined) return Fail("an array of Coord: missing elements");
                const Nested& c = children[child++];
                if (c.kind != K::Coord) return Fail("an array of Coord: not a Coord");
                coords_.emplace_back(c.a, c.b);  // its Row and Column
            }
            return true;
        }
        case K::Pairs: {
            const Entry::Pairs pairs = entry.AsPairs();
            pairs.first = static_cast<int32_t>(pairs_.size());
            pairs.count = static_cast<int32_t>(o.valueCount);
            pairs.rank = o.kind == NrbfObject::Kind::ObjectArray ? 1 : o.rank;
            if (!Hold(o.valueCount * sizeof(Pair))) return false;
            // Every pair of one array is of the same kind (the first one's).
            for (uint32_t i = 0, child = 0; i < o.valueCount; ++i) {
                if (!values[i].inlined) return Fail("KeyValuePairs: not a pair");
                const Nested& c = children[child++];
                if (i == 0) pairs.pairKind = static_cast<int32_t>(c.kind);
                if (c.kind != K::StringIntPair && c.kind != K::CellPair && c.kind != K::CropPair)
                    return Fail("KeyValuePairs: not a pair");
                if (static_cast<int32_t>(c.kind) != pairs.pairKind)
                    return Fail("KeyValuePairs: pairs of two kinds");
                pairs_.push_back({c.a, c.b, c.c});  // its key and value, as Pair keeps them
            }
            return true;
        }
        case K::Comparer:
            entry.AsComparer().coordKeys =
                Stripped(o.classIndex).find(std::string("[[") + CoordClass::kName + "]]") !=
                        std::string::npos
                    ? 1
                    : 0;
            return true;
        default:
            break;
    }
    // A class with members.
    const NrbfValue* f[kMostMembers];
    const Nested* c[kMostMembers];
    auto fields = [&](const auto& list, const Path& where) {
        return Fields(o, values, children, list, f, c, where);
    };
    switch (kind) {
        case K::GameData: {
            const auto& list = FieldsOf<GameDataClass>();
            if (haveRoot_) return Fail("a second GameData");
            if (!fields(list, GameDataClass::kName)) return false;
            bool ok = true;
            ForEachMember<GameDataClass>([&](const auto& member, size_t i) {
                if (!ok) return;
                if (PrimitiveOf(member.wire) != P::None) {
                    root_[i] = f[i]->AsInt32();
                    return;
                }
                const std::string where = std::string(GameDataClass::kName) + "." + member.name;
                ok = Id(*f[i], c[i], KindOf(member.wire), root_[i], where.c_str());
            });
            if (!ok) return false;
            haveRoot_ = true;
            rootId_ = o.id;
            return true;
        }
        case K::StringIntDict:
        case K::CellDict:
        case K::CropDict: {
            const char* where = "a dictionary";
            const auto& m = kDictionaryMembers;
            static const std::array<Field, 3> empty = {
                {{m[0], P::Int32}, {m[1], P::None}, {m[2], P::Int32}}};
            static const std::array<Field, 4> full = {
                {{m[0], P::Int32}, {m[1], P::None}, {m[2], P::Int32}, {m[3], P::None}}};
            if (doc_.ClassOf(o).memberNames.size() == empty.size()) {
                if (!fields(empty, where)) return false;
            } else {
                if (!fields(full, where)) return false;
                static const std::string pairs = std::string("a dictionary's ") + m[3];
                if (!Id(*f[3], c[3], K::Pairs, entry.AsDictionary().pairs, pairs.c_str()))
                    return false;
                entry.AsDictionary().hasPairs = 1;
            }
            const Entry::Dictionary dictionary = entry.AsDictionary();
            dictionary.version = f[0]->AsInt32();
            dictionary.hashSize = f[2]->AsInt32();
            static const std::string comparer = std::string("a dictionary's ") + m[1];
            return Id(*f[1], c[1], K::Comparer, dictionary.comparer, comparer.c_str());
        }
        case K::StringIntPair: {
            static const std::array<Field, 2> list = {
                {{kPairMembers[0], P::None}, {kPairMembers[1], P::Int32}}};
            if (!fields(list, "a pair")) return false;
            self.Value() = f[1]->AsInt32();
            return Id(*f[0], c[0], K::String, self.KeyString(), "a pair's key");
        }
        case K::CellPair:
        case K::CropPair: {
            static const std::array<Field, 2> list = {
                {{kPairMembers[0], P::None}, {kPairMembers[1], P::None}}};
            if (!fields(list, "a pair")) return false;
            const Nested* key;
            if (!Value(c[0], K::Coord, key, CoordClass::kName, "a pair's key")) return false;
            self.Row() = key->a;
            self.Column() = key->b;
            return Id(*f[1], c[1], kind == K::CellPair ? K::Cell : K::Crop, self.Value(),
                      "a pair's value");
        }
        case K::Coord: {
            if (!fields(FieldsOf<CoordClass>(), CoordClass::kName)) return false;
            self.Row() = f[0]->AsInt32();
            self.Column() = f[1]->AsInt32();
            return true;
        }
        case K::CellType: {
            static const std::array<Field, 1> list = {{{CellTypeClass::kValueMember, P::Int32}}};
            if (!fields(list, CellTypeClass::kName)) return false;
            self.State() = f[0]->AsInt32();
            return true;
        }
        case K::Cell: {
            if (!fields(FieldsOf<MapCellDataClass>(), MapCellDataClass::kName)) return false;
            const Nested* type;
            static const std::string where = std::string(MapCellDataClass::kName) + "." +
                                             std::get<0>(MapCellDataClass::kMembers).name;
            if (!Value(c[0], K::CellType, type, CellTypeClass::kName, where.c_str())) return false;
            entry.AsCell().state = type->a;  // its State
            return true;
        }
        case K::Crop: {
            if (!fields(FieldsOf<ItemObjectDataClass>(), ItemObjectDataClass::kName)) return false;
            // The members in the order of ItemObjectData's constructor: the cells and the kind
            // are objects, the other three numbers.
            entry.AsCrop().numbers = static_cast<int32_t>(cropValues_.size());
            cropValues_.push_back({f[2]->AsInt32(), f[3]->AsInt32(), f[4]->AsInt32()});
            if (!Hold(sizeof(cropValues_.back()))) return false;
            const auto& names = MemberNames<ItemObjectDataClass>();
            static const std::string cells =
                std::string(ItemObjectDataClass::kName) + "." + names[0];
            static const std::string kindOf =
                std::string(ItemObjectDataClass::kName) + "." + names[1];
            return Id(*f[0], c[0], K::CoordList, entry.AsCrop().cells, cells.c_str()) &&
                   Id(*f[1], c[1], K::Holder, entry.AsCrop().kind, kindOf.c_str());
        }
        case K::Holder: {
            const auto& m = kClassReferenceMembers;
            static const std::array<Field, 3> list = {
                {{m[0], P::None}, {m[1], P::Int32}, {m[2], P::None}}};
            if (!fields(list, "a class reference")) return false;
            const Entry::Holder holder = entry.AsHolder();
            holder.unityType = f[1]->AsInt32();
            static const std::string data = std::string("a class reference's ") + m[0];
            static const std::string assembly = std::string("a class reference's ") + m[2];
            return Id(*f[0], c[0], K::String, holder.data, data.c_str()) &&
                   Id(*f[2], c[2], K::String, holder.assembly, assembly.c_str());
        }
        case K::StringList:
        case K::IntList:
        case K::CoordList: {
            const auto& m = kListMembers;
            static const std::array<Field, 3> list = {
                {{m[0], P::None}, {m[1], P::Int32}, {m[2], P::Int32}}};
            if (!fields(list, "a list")) return false;
            const Entry::List saved = entry.AsList();
            saved.size = f[1]->AsInt32();
            saved.version = f[2]->AsInt32();
            const K items = kind == K::StringList ? K::StringItems
                            : kind == K::IntList  ? K::IntItems
                                                  : K::CoordItems;
            static const std::string itemsName = std::string("a list's ") + m[0];
            return Id(*f[0], c[0], items, saved.items, itemsName.c_str());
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
    auto d = std::make_shared<GameData>();
    bool ok = true;
    ForEachMember<GameDataClass>([&](const auto& member, size_t i) {
        if (!ok) return;
        const std::string where = std::string(GameDataClass::kName) + "." + member.name;
        ok = Bind(root_[i], (*d).*member.field, where.c_str());
    });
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

// What the smallest record costs to read, whatever its file: the reader's tables of its classes
// (a few kilobytes) and the loader's start.
constexpr int64_t kReaderSlack = 8 << 10;
constexpr int64_t kBudgetSlack = 16 << 10;
constexpr int64_t kBudgetPerFileByte = 4;
// An object in a member or element (a reference of five bytes, or a record in place) is a value
// of the reader's (twice over while its array grows), the loader's copy of it, and one slot of the
// record: a name, or an entry of a dictionary.
constexpr int64_t kReaderPerObjectValue = 2 * sizeof(NrbfValue);
constexpr int64_t kPerObjectValue =
    kReaderPerObjectValue + sizeof(NrbfValue) + sizeof(Pair) +
    std::max({sizeof(std::string), NetDictionary<std::string, int32_t>::kBytesPerEntry,
              NetDictionary<Coord, std::shared_ptr<MapCellData>>::kBytesPerEntry,
              NetDictionary<Coord, std::shared_ptr<ItemObjectData>>::kBytesPerEntry});
static_assert(kPerObjectValue <= 100, "GameDataSerializer.h documents a hundred bytes");

// `owned`, when given, holds `bytes` and is let go once the stream is read.
}  // namespace

std::shared_ptr<GameData> GameDataLoader::Load(std::string_view bytes, std::string* owned,
                                               std::string& error) {
    error.clear();
    NrbfDocument tables;
    std::string binding;
    // The file's bytes, the reading and the record built together may take four times the
    // file (a real record needs about two and a half), and what each object in a member or
    // element makes of its few bytes (the budget widens as the reader meets them).
    NrbfBudget budget;
    budget.limit = static_cast<int64_t>(bytes.size()) * kBudgetPerFileByte + kBudgetSlack;
    // The reader keeps the classes (about as long as their descriptions in the file) and the
    // values of the objects it is reading; the objects themselves are the loader's to count.
    budget.readerLimit = static_cast<int64_t>(bytes.size()) + kReaderSlack;
    budget.perObjectValue = kPerObjectValue;
    budget.readerPerObjectValue = kReaderPerObjectValue;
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

}  // namespace gf
