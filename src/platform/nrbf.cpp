// MS-NRBF reading and writing.
//
// Index:
//   NrbfValue, NrbfDocument  small accessors and the id index of a whole document
//   Parser                   the reader: primitives, member types, class and array records,
//                            the loop over nested objects (an explicit stack), the budget
//   DocumentSink, Read       a whole document, or a stream handed to a sink
//   NrbfWriter               the records, as .NET writes them
//   NrbfStripAssemblies      type names without their generic arguments' libraries
#include "platform/nrbf.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace gf {

float NrbfValue::AsSingle() const {
    // `bits` holds the float's raw pattern, and memcpy reinterprets it without breaking aliasing
    // rules: 0x3F800000 gives 1.0.
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A large record holds many thousands of each: keep them small.
static_assert(sizeof(NrbfValue) == 8);
static_assert(sizeof(NrbfObject) == 24);

namespace {
// Marks a gap in idTable, an id within the table's range that no object has. 0 can't serve, being
// the first object's index.
constexpr uint32_t kNoObject = UINT32_MAX;
}  // namespace

// Looks an id up through whichever index IndexIds built: the direct table when it has entries,
// else the sorted pairs. Returns null for an id no object has. The pointer goes into `objects`, so
// it lasts only until that vector grows.
const NrbfObject* NrbfDocument::Find(int32_t id) const {
    if (!idTable.empty()) {
        const int64_t at = int64_t{id} - idBase;
        if (at < 0 || at >= static_cast<int64_t>(idTable.size())) return nullptr;
        const uint32_t index = idTable[static_cast<size_t>(at)];
        return index == kNoObject ? nullptr : &objects[index];
    }
    // Pairs sort by id and then index, so searching for (id, 0) lands on the id's entry whatever
    // its index, or on the next larger id when it is absent, hence the comparison below.
    auto it = std::lower_bound(idPairs.begin(), idPairs.end(), std::make_pair(id, uint32_t{0}));
    return it == idPairs.end() || it->first != id ? nullptr : &objects[it->second];
}

// Builds one of two indexes over `objects` and leaves the other empty, which is how Find knows
// which to use. It must run again after objects are added. A repeated id is put in `duplicate` and
// gives false, and the index is then not to be relied on. With no objects both stay empty and Find
// gives null.
bool NrbfDocument::IndexIds(int32_t& duplicate) {
    idTable.clear();
    idPairs.clear();
    if (objects.empty()) return true;
    int64_t low = objects[0].id, high = objects[0].id;
    for (const NrbfObject& o : objects) {
        low = std::min<int64_t>(low, o.id);
        high = std::max<int64_t>(high, o.id);
    }
    // A formatter's ids are one counter's values (negated for value types), so the range is
    // a small multiple of the count; scattered ids from elsewhere get the sorted pairs.
    if (high - low < 4 * static_cast<int64_t>(objects.size()) + 1024) {
        // Ids -1, 1 and 4 span 5, below 4 * 3 + 1024, so they get the table: idBase is -1, six
        // slots are made, id 4 sits in slot 5, and slots 1, 3 and 4 keep the gap mark.
        idBase = static_cast<int32_t>(low);
        idTable.assign(static_cast<size_t>(high - low + 1), kNoObject);
        for (uint32_t i = 0; i < objects.size(); ++i) {
            uint32_t& slot = idTable[static_cast<size_t>(objects[i].id - low)];
            if (slot != kNoObject) {
                duplicate = objects[i].id;
                return false;
            }
            slot = i;
        }
        return true;
    }
    idPairs.reserve(objects.size());
    for (uint32_t i = 0; i < objects.size(); ++i) idPairs.emplace_back(objects[i].id, i);
    std::sort(idPairs.begin(), idPairs.end());
    for (size_t i = 1; i < idPairs.size(); ++i)
        if (idPairs[i].first == idPairs[i - 1].first) {
            duplicate = idPairs[i].first;
            return false;
        }
    return true;
}

// Empty both for a class without a library (id 0) and for an id the table lacks. The view points
// into `libraries` and lasts no longer than that entry.
std::string_view NrbfDocument::LibraryOf(const NrbfClass& c) const {
    if (c.libraryId == 0) return {};
    auto it = libraries.find(c.libraryId);
    return it == libraries.end() ? std::string_view{} : std::string_view(it->second);
}

namespace {

// Bytes a primitive takes in the stream; 0 for the variable-length ones (Char, Decimal) and for
// the values that are not primitives of the stream at all.
int PrimitiveSize(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte:
            return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            return 8;
        default:
            return 0;
    }
}

bool IsPrimitive(uint8_t p) {
    return (p >= 1 && p <= 3) || (p >= 5 && p <= 16);
}

// Reads the stream front to back in one pass, with p_ moving from begin_ to end_, and checks what
// is left before each move. Methods return false on failure after recording the reason in error_.
// Objects whose members or elements may nest wait as frames on an explicit stack; strings, raw
// arrays and classes of primitives are finished on the spot and handed to the sink.
class Parser {
  public:
    Parser(std::string_view bytes, NrbfDocument& doc, NrbfSink& sink, NrbfBudget& budget)
        : begin_(reinterpret_cast<const uint8_t*>(bytes.data())),
          p_(begin_),
          end_(begin_ + bytes.size()),
          doc_(doc),
          sink_(sink),
          budget_(budget) {}
    // What the parser's own work held goes back to the budget with it; the tables stay.
    ~Parser() { budget_.Free(own_); }

    std::string Run();

  private:
    // One object whose members or elements are still being read.
    struct Frame {
        NrbfObject object;
        bool nested = false;
        int64_t remaining = 0;  // members or elements still to come
        uint32_t member = 0;    // class: the next member
        // A run of nulls is one entry here, so this can be shorter than the array it belongs to.
        std::vector<NrbfValue> values;
    };

    size_t Left() const { return static_cast<size_t>(end_ - p_); }
    size_t Offset() const { return static_cast<size_t>(p_ - begin_); }

    // Only the first reason is kept, so a later failure can't cover it up. The result is false in
    // every case, which lets callers write `return Fail(...)`. The byte named is where p_ stands,
    // which may be just past the bytes that were wrong.
    bool Fail(std::string what) {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(Offset());
        return false;
    }
    bool OverBudget() { return Fail("more than a stream of this size may take in memory"); }
    // Memory of the tables, which outlive the parser.
    bool Hold(int64_t bytes) {
        // The amount is added before the test, so a refused one stays in held_. Two limits apply:
        // the budget's own, and readerLimit against what this parser alone has counted.
        held_ += bytes;
        return (budget_.Hold(bytes) && held_ <= budget_.readerLimit) || OverBudget();
    }
    // Memory of the parser's own work.
    bool HoldOwn(int64_t bytes) {
        own_ += bytes;
        return Hold(bytes);
    }
    // Makes room for one more element of `c` before it is added: growth is counted before it is
    // allocated.
    template <class Container>
    bool RoomForOne(Container& c, bool own) {
        if (c.size() < c.capacity()) return true;
        // Capacity goes 0, 4, 8, 16 and so on, and only the difference is counted: for 8-byte
        // values, 4 to 8 counts 32 bytes. Reserving that same figure matters, because a push that
        // grew the container by its own rule would make the count wrong.
        const size_t grown = std::max<size_t>(4, 2 * c.capacity());
        const auto bytes =
            static_cast<int64_t>((grown - c.capacity()) * sizeof(typename Container::value_type));
        if (!(own ? HoldOwn(bytes) : Hold(bytes))) return false;
        c.reserve(grown);
        return true;
    }
    // Room for `n` elements in all.
    template <class Container>
    bool RoomFor(Container& c, size_t n, bool own) {
        if (n <= c.capacity()) return true;
        const auto bytes =
            static_cast<int64_t>((n - c.capacity()) * sizeof(typename Container::value_type));
        if (!(own ? HoldOwn(bytes) : Hold(bytes))) return false;
        c.reserve(n);
        return true;
    }

    bool Bytes(void* out, size_t n) {
        if (Left() < n) return Fail("the stream ends early");
        std::memcpy(out, p_, n);
        p_ += n;
        return true;
    }
    bool U8(uint8_t& v) {
        if (p_ == end_) {
            v = 0;
            return Fail("the stream ends early");
        }
        v = *p_++;
        return true;
    }
    static uint32_t Le32(const uint8_t* b) {
        return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    bool I32(int32_t& v) {
        if (Left() < 4) {
            v = 0;
            return Fail("the stream ends early");
        }
        v = static_cast<int32_t>(Le32(p_));
        p_ += 4;
        return true;
    }
    bool Count(int32_t& v, const char* what) {
        if (!I32(v)) return false;
        if (v < 0) return Fail(std::string("negative ") + what);
        return true;
    }
    bool String(std::string& out);
    // A string left in the stream: where its bytes are.
    bool StringSpan(uint32_t& offset, uint32_t& size);
    bool Primitive(NrbfPrimitive p, NrbfValue& v);
    bool MemberType(NrbfMemberType& t);
    bool AdditionalInfo(NrbfMemberType& t);
    bool Library();
    bool DefineObject(int32_t id, NrbfObject& obj, NrbfValue* slot);
    // Hands a finished object to the sink; `values` null for a string or raw elements.
    bool Emit(NrbfObject& obj, const NrbfValue* values, size_t count, bool nested);
    bool ClassInfo(NrbfClass& c, int32_t& id);
    bool ClassRecord(NrbfRecordType type, NrbfValue* slot);
    bool ArrayRecord(NrbfRecordType type, NrbfValue* slot);
    bool StringRecord(NrbfValue* slot);
    // Reads one record into `slot` (a member or element) or at the top level (slot null).
    // `nullsAllowed` > 0: an array slot with that many elements left, so a null run may come.
    bool Record(NrbfValue* slot, int64_t nullsAllowed, int64_t& used);
    bool RawElements(NrbfObject& obj, NrbfPrimitive p, int64_t length, bool nested);
    void Push(const NrbfObject& object, bool nested, int64_t remaining);

    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
    NrbfDocument& doc_;
    NrbfSink& sink_;
    std::vector<NrbfValue> scratch_;  // the values of an object read in one go
    std::vector<Frame> frames_;       // frames_[0, depth_): the objects being read, innermost last
    size_t depth_ = 0;
    std::unordered_map<int32_t, int32_t> classOfObject_;  // object id -> class index
    struct Recent {
        int32_t metadata = 0;
        int32_t classIndex = 0;
    };
    static constexpr uint32_t kRecent = 16;
    Recent recent_[kRecent];  // of classOfObject_, by id
    // Per class: whether every member (if any) is of a primitive type, and whether of the four-byte
    // ones (Int32 and Single, a record's Coord and CellType), which are read in one go.
    enum Shape : uint8_t { kObjects, kPrimitives, kFourBytes };
    std::vector<uint8_t> shape_;
    NrbfBudget& budget_;
    int64_t held_ = 0;  // of budget_.held: what this parser counted
    int64_t own_ = 0;   // of held_: the parser's own work (frames, scratch, class ids)
    std::string error_;
};

// What one more entry of a hash map costs, roughly: its node and its share of the buckets.
constexpr int64_t kMapEntryBytes = 48;

// Copies a string out of the stream, counting its memory before taking it. StringSpan has by then
// checked the length against the bytes left. Where std::string is 32 bytes, texts of 16 bytes and
// up are counted.
bool Parser::String(std::string& out) {
    uint32_t offset, size;
    if (!StringSpan(offset, size)) return false;
    // Longer texts than the string keeps in itself take a block of their own.
    if (size >= sizeof(std::string) / 2 && !Hold(size + 1)) return false;
    out.assign(reinterpret_cast<const char*>(begin_ + offset), size);
    return true;
}

// Reads a length stored seven bits to a byte, lowest first, with the top bit set on all but the
// last byte, then steps over the text without copying it. AC 02 gives 0x2C + (2 << 7) = 300.
bool Parser::StringSpan(uint32_t& offset, uint32_t& size) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t b;
        if (!U8(b)) return false;
        // The fifth byte starts at bit 28, so only three of its bits fit a non-negative 32-bit
        // length. 0xf8 covers the rest and the continuation bit, which also ends the loop after at
        // most five bytes.
        if (shift == 28 && (b & 0xf8) != 0) return Fail("bad string length");
        length |= uint32_t{b & 0x7fu} << shift;
        if ((b & 0x80) == 0) break;
    }
    if (length > Left()) return Fail("a string longer than the stream");
    offset = static_cast<uint32_t>(Offset());
    size = length;
    p_ += length;
    return true;
}

// Reads one value of type `p` into `v`. What fits 32 bits sits in v.bits; eight-byte values and
// decimals go into the document's side tables and v.bits holds their index, which keeps NrbfValue
// at 8 bytes.
bool Parser::Primitive(NrbfPrimitive p, NrbfValue& v) {
    v = {};
    v.kind = NrbfValue::Kind::Primitive;
    v.primitive = p;
    // The record's own members are Int32, Single and Boolean: read them straight.
    if (p == NrbfPrimitive::Int32 || p == NrbfPrimitive::Single) {
        if (Left() < 4) return Fail("the stream ends early");
        v.bits = Le32(p_);
        p_ += 4;
        return true;
    }
    if (p == NrbfPrimitive::Boolean) {
        if (p_ == end_) return Fail("the stream ends early");
        v.bits = *p_++;
        return true;
    }
    if (int size = PrimitiveSize(p); size > 0) {
        if (Left() < static_cast<size_t>(size)) return Fail("the stream ends early");
        uint64_t bits = 0;
        // Puts little-endian bytes together whatever the host's order: 34 12 gives 0x1234. Small
        // signed types are not sign-extended, so an Int16 of -1 is kept as 0x0000FFFF.
        for (int i = 0; i < size; ++i) bits |= uint64_t{p_[i]} << (8 * i);
        p_ += size;
        if (size < 8) {
            v.bits = static_cast<uint32_t>(bits);
        } else {
            v.bits = static_cast<uint32_t>(doc_.wide.size());
            if (!RoomForOne(doc_.wide, false)) return false;
            doc_.wide.push_back(bits);
            return true;
        }
        return true;
    }
    if (p == NrbfPrimitive::Char) {
        // One UTF-8 encoded character.
        uint8_t lead;
        if (!U8(lead)) return false;
        // The lead byte tells how many continuation bytes follow: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three. Other patterns, among them a stray continuation byte, are
        // refused.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        if (extra < 0) return Fail("bad character");
        // Keeps the lead byte's payload bits. For C3 A9, one extra byte makes the mask 0x1F, so
        // the code starts at 3 and becomes 3 << 6 | 0x29 = 0xE9.
        uint32_t code = extra == 0 ? lead : lead & (0x3fu >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t b;
            if (!U8(b)) return false;
            if ((b & 0xc0) != 0x80) return Fail("bad character");
            code = code << 6 | (b & 0x3fu);
        }
        v.bits = code;
        return true;
    }
    if (p == NrbfPrimitive::Decimal) {
        std::string text;
        if (!String(text)) return false;
        v.bits = static_cast<uint32_t>(doc_.decimals.size());
        if (!RoomForOne(doc_.decimals, false)) return false;
        doc_.decimals.push_back(std::move(text));
        return true;
    }
    return Fail("bad primitive type");
}

// Reads what the type byte alone doesn't say: which primitive, or which class name and library. It
// switches on t.binary, so MemberType must have run first. The other kinds take no bytes here.
bool Parser::AdditionalInfo(NrbfMemberType& t) {
    switch (t.binary) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: {
            uint8_t p;
            if (!U8(p)) return false;
            if (!IsPrimitive(p)) return Fail("bad primitive type");
            t.primitive = static_cast<NrbfPrimitive>(p);
            return true;
        }
        case NrbfBinaryType::SystemClass:
            return String(t.className);
        case NrbfBinaryType::Class:
            if (!String(t.className) || !I32(t.libraryId)) return false;
            return true;
        default:
            return true;
    }
}

bool Parser::MemberType(NrbfMemberType& t) {
    uint8_t b;
    if (!U8(b)) return false;
    if (b > 7) return Fail("bad member type");
    t = {};
    t.binary = static_cast<NrbfBinaryType>(b);
    return true;
}

bool Parser::Library() {
    int32_t id;
    std::string name;
    if (!I32(id) || !String(name)) return false;
    // Id 0 is refused because a class uses it to mean no library. emplace leaves an existing entry
    // alone, so a repeated id is reported instead of renaming a library that classes already point
    // to.
    if (id == 0 || !doc_.libraries.emplace(id, std::move(name)).second)
        return Fail("library id " + std::to_string(id) + " defined twice or zero");
    return Hold(kMapEntryBytes + static_cast<int64_t>(sizeof(std::string)));
}

// Fills the parent's slot with a link to the object, not its contents. `inlined` tells that the
// object was written right there, which a MemberReference does not set. At the top level there is
// no slot to fill.
bool Parser::DefineObject(int32_t id, NrbfObject& obj, NrbfValue* slot) {
    if (id == 0) return Fail("object id 0");
    obj.id = id;  // an id defined twice is the sink's to catch
    if (slot) {
        *slot = {};
        slot->kind = NrbfValue::Kind::Object;
        slot->inlined = true;
        slot->objectId = id;
    }
    return true;
}

// Finished objects leave through here. valueCount is the number of entries in `values`, which can
// be less than an array's length when it holds null runs. firstValue is 0 because `values` starts
// at this object's own first value; a sink that stores them sets its own position, as DocumentSink
// does. Any text the sink returns stops the parse.
bool Parser::Emit(NrbfObject& obj, const NrbfValue* values, size_t count, bool nested) {
    if (values) {
        obj.firstValue = 0;
        obj.valueCount = static_cast<uint32_t>(count);
    }
    std::string refused = sink_.Object(obj, values, nested);
    return refused.empty() || Fail(std::move(refused));
}

bool Parser::ClassInfo(NrbfClass& c, int32_t& id) {
    int32_t count;
    if (!I32(id) || !String(c.name) || !Count(count, "member count")) return false;
    // Every member takes at least one byte of its name's length.
    if (static_cast<size_t>(count) > Left()) return Fail("more members than the stream holds");
    // The limits and the budget are checked before the resize, so a wrong count in the stream
    // can't cause a large allocation by itself.
    if (static_cast<size_t>(count) > sink_.MemberLimit())
        return Fail("a class of " + std::to_string(count) + " members, more than any expected");
    if (!Hold(int64_t{count} * static_cast<int64_t>(sizeof(std::string) + sizeof(NrbfMemberType))))
        return false;
    c.memberNames.resize(static_cast<size_t>(count));
    for (auto& name : c.memberNames)
        if (!String(name)) return false;
    return true;
}

// Opens a frame for an object whose values are still to come; Run fills it from its next turn on.
// Growing frames_ can move the frames, so don't use a Frame reference from before this call.
void Parser::Push(const NrbfObject& object, bool nested, int64_t remaining) {
    // Frames are kept when popped, so their value buffers are allocated once per depth.
    if (depth_ == frames_.size()) {
        RoomForOne(frames_, true);  // a refusal is seen at the next record
        frames_.emplace_back();
    }
    Frame& f = frames_[depth_++];
    f.object = object;
    f.nested = nested;
    f.remaining = remaining;
    f.member = 0;
    f.values.clear();
}

// ClassWithId shares the class of an earlier object, while the other records describe a new class
// here. The object then takes one of two paths: if its members are all primitives, they are read
// at once and emitted; otherwise a frame is pushed and Run reads them.
bool Parser::ClassRecord(NrbfRecordType type, NrbfValue* slot) {
    int32_t id = 0;
    int32_t classIndex;
    if (type == NrbfRecordType::ClassWithId) {
        int32_t metadata;
        if (!I32(id) || !I32(metadata)) return false;
        // A stream names a few classes over and over: the last ones looked up are kept at hand.
        Recent& recent = recent_[static_cast<uint32_t>(metadata) % kRecent];
        // The cache has one place per id modulo 16, so ids 3 and 19 push each other out. Unused
        // places hold metadata 0, so 0 must not count as a hit; it goes to the map, which never
        // holds it.
        if (recent.metadata == metadata && metadata != 0) {
            classIndex = recent.classIndex;
        } else {
            auto it = classOfObject_.find(metadata);
            if (it == classOfObject_.end())
                return Fail("class of object " + std::to_string(metadata) +
                            " not described before");
            classIndex = it->second;
            recent = {metadata, classIndex};
        }
    } else {
        NrbfClass c;
        if (!ClassInfo(c, id)) return false;
        const bool typed = type == NrbfRecordType::ClassWithMembersAndTypes ||
                           type == NrbfRecordType::SystemClassWithMembersAndTypes;
        // Records without types leave each member with a default NrbfMemberType, so that names and
        // types stay lists of equal length for the code that indexes them.
        c.memberTypes.resize(c.memberNames.size());
        if (typed) {
            // The stream lists all type bytes first and the additional info after them. Reading
            // both for one member at a time would take the wrong bytes.
            for (auto& t : c.memberTypes)
                if (!MemberType(t)) return false;
            for (auto& t : c.memberTypes)
                if (!AdditionalInfo(t)) return false;
        }
        if (type == NrbfRecordType::ClassWithMembersAndTypes ||
            type == NrbfRecordType::ClassWithMembers) {
            if (!I32(c.libraryId)) return false;
            if (!doc_.libraries.count(c.libraryId))
                return Fail("class " + c.name + " names an unknown library");
        }
        classIndex = static_cast<int32_t>(doc_.classes.size());
        if (!RoomForOne(doc_.classes, false) || !HoldOwn(1)) return false;
        const bool primitives = std::all_of(
            c.memberTypes.begin(), c.memberTypes.end(),
            [](const NrbfMemberType& t) { return t.binary == NrbfBinaryType::Primitive; });
        const bool fourBytes =
            primitives &&
            std::all_of(c.memberTypes.begin(), c.memberTypes.end(), [](const NrbfMemberType& t) {
                return t.primitive == NrbfPrimitive::Int32 || t.primitive == NrbfPrimitive::Single;
            });
        // A class without members passes both all_of tests and counts as kFourBytes, so nothing is
        // read for it and no frame is pushed. shape_ and doc_.classes must grow together, as
        // classIndex serves both.
        shape_.push_back(fourBytes ? kFourBytes : primitives ? kPrimitives : kObjects);
        doc_.classes.push_back(std::move(c));
    }
    NrbfObject obj;
    obj.kind = NrbfObject::Kind::Class;
    obj.classIndex = classIndex;
    if (!DefineObject(id, obj, slot)) return false;
    // Only a record that describes its class can be named by a later ClassWithId.
    if (type != NrbfRecordType::ClassWithId) {
        if (!classOfObject_.emplace(id, classIndex).second)
            return Fail("object id " + std::to_string(id) + " defined twice");
        if (!HoldOwn(kMapEntryBytes)) return false;
    }
    const NrbfClass& c = doc_.classes[static_cast<size_t>(classIndex)];
    const uint8_t shape = shape_[static_cast<size_t>(classIndex)];
    if (shape == kObjects) {
        // The sink hears of this object before its nested ones and can refuse it before they are
        // read.
        if (std::string refused = sink_.Begin(obj, slot != nullptr); !refused.empty())
            return Fail(std::move(refused));
        Push(obj, slot != nullptr, static_cast<int64_t>(c.memberNames.size()));
        return true;
    }
    // Nothing can nest inside a class of primitives only: its values are read in one go, each
    // one read before it is stored.
    scratch_.clear();
    const size_t n = c.memberTypes.size();
    if (!RoomFor(scratch_, n, true)) return false;
    if (shape == kFourBytes) {
        // One check covers all n members, so the loop can read at fixed offsets and p_ moves once
        // at the end. Three members need 12 bytes and are read at 0, 4 and 8.
        if (Left() < 4 * n) return Fail("the stream ends early");
        scratch_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            NrbfValue& v = scratch_[i];
            v.kind = NrbfValue::Kind::Primitive;
            v.primitive = c.memberTypes[i].primitive;
            v.bits = Le32(p_ + 4 * i);
        }
        p_ += 4 * n;
    } else {
        for (const NrbfMemberType& t : c.memberTypes) {
            NrbfValue v;
            if (!Primitive(t.primitive, v)) return false;
            scratch_.push_back(v);
        }
    }
    return Emit(obj, scratch_.data(), scratch_.size(), slot != nullptr);
}

// Fixed-size elements are not decoded: the object records where they lie in the source and p_
// jumps over them, so 3 Int32 elements give a dataSize of 12. Char and Decimal vary in length and
// are read one by one into scratch_.
bool Parser::RawElements(NrbfObject& obj, NrbfPrimitive p, int64_t length, bool nested) {
    int size = PrimitiveSize(p);
    if (size > 0) {
        // Both factors are widened first, because 2^31 - 1 elements of 8 bytes would overflow 32
        // bits. Once this test passes, dataSize fits too, as Run refuses streams above UINT32_MAX
        // bytes.
        if (static_cast<uint64_t>(length) * static_cast<uint64_t>(size) > Left())
            return Fail("an array longer than the stream");
        obj.dataOffset = static_cast<uint32_t>(Offset());
        obj.dataSize = static_cast<uint32_t>(length) * static_cast<uint32_t>(size);
        p_ += obj.dataSize;
        return Emit(obj, nullptr, 0, nested);
    }
    // Char and Decimal arrays: one value each, and each takes at least one byte.
    if (static_cast<uint64_t>(length) > Left()) return Fail("an array longer than the stream");
    scratch_.clear();
    if (!RoomFor(scratch_, static_cast<size_t>(length), true)) return false;
    for (int64_t i = 0; i < length; ++i) {
        NrbfValue v;
        if (!Primitive(p, v)) return false;
        scratch_.push_back(v);
    }
    return Emit(obj, scratch_.data(), scratch_.size(), nested);
}

// Reads the head of any of the four array records. Primitive elements are then taken in one go by
// RawElements; for others a frame is pushed with `length` elements to come, which Run reads as
// records.
bool Parser::ArrayRecord(NrbfRecordType type, NrbfValue* slot) {
    NrbfObject obj;
    int32_t id;
    int32_t length = 0;
    bool elementIsPrimitive = false;
    if (!I32(id)) return false;
    if (type == NrbfRecordType::BinaryArray) {
        uint8_t shape;
        int32_t rank;
        if (!U8(shape) || !I32(rank)) return false;
        if (shape > 5) return Fail("bad array shape");
        if (rank < 1 || rank > 32) return Fail("bad array rank");
        // The dimensions multiply into one flat length, so 2 by 3 gives 6 elements, and the
        // separate sizes are not kept. Testing after each factor holds total below 2^31, so the
        // next 64-bit product can't overflow.
        int64_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t n;
            if (!Count(n, "array length")) return false;
            total *= n;
            if (total > std::numeric_limits<int32_t>::max()) return Fail("an array too large");
        }
        // Shapes from 3 up carry a lower bound per dimension. The bounds are dropped, but they
        // must be read to reach the element type behind them.
        if (shape >= 3)
            for (int32_t i = 0; i < rank; ++i) {
                int32_t lower;
                if (!I32(lower)) return false;
            }
        obj.kind = NrbfObject::Kind::Array;
        obj.shape = static_cast<NrbfArrayShape>(shape);
        obj.rank = static_cast<uint8_t>(rank);
        length = static_cast<int32_t>(total);
        NrbfMemberType element;
        if (!MemberType(element) || !AdditionalInfo(element)) return false;
        obj.elementPrimitive = element.primitive;
        elementIsPrimitive = element.binary == NrbfBinaryType::Primitive;
        // Arrays in a row mostly share their element type: such a run keeps one copy.
        if (doc_.elementTypes.empty() || !(doc_.elementTypes.back() == element)) {
            if (!RoomForOne(doc_.elementTypes, false)) return false;
            doc_.elementTypes.push_back(std::move(element));
        }
        obj.elementTypeIndex = static_cast<int32_t>(doc_.elementTypes.size()) - 1;
    } else {
        if (!Count(length, "array length")) return false;
        if (type == NrbfRecordType::ArraySinglePrimitive) {
            uint8_t p;
            if (!U8(p)) return false;
            if (!IsPrimitive(p)) return Fail("bad primitive type");
            obj.kind = NrbfObject::Kind::PrimitiveArray;
            obj.elementPrimitive = static_cast<NrbfPrimitive>(p);
        } else {
            obj.kind = type == NrbfRecordType::ArraySingleObject ? NrbfObject::Kind::ObjectArray
                                                                 : NrbfObject::Kind::StringArray;
        }
    }
    obj.length = length;
    const bool raw = obj.kind == NrbfObject::Kind::PrimitiveArray ||
                     (obj.kind == NrbfObject::Kind::Array && elementIsPrimitive);
    if (!DefineObject(id, obj, slot)) return false;
    if (std::string refused = sink_.Begin(obj, slot != nullptr); !refused.empty())
        return Fail(std::move(refused));
    if (raw) return RawElements(obj, obj.elementPrimitive, length, slot != nullptr);
    Push(obj, slot != nullptr, length);
    return true;
}

// The text stays in the source and the object holds only its offset and size. Strings reach the
// sink through Emit alone, without a Begin.
bool Parser::StringRecord(NrbfValue* slot) {
    NrbfObject obj;
    obj.kind = NrbfObject::Kind::String;
    int32_t id;
    if (!I32(id) || !StringSpan(obj.dataOffset, obj.dataSize)) return false;
    return DefineObject(id, obj, slot) && Emit(obj, nullptr, 0, slot != nullptr);
}

namespace {
// The records that write an object in a member or element (a reference is counted where read).
bool IsObjectRecord(NrbfRecordType type) {
    switch (type) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}
}  // namespace

// `used` tells how many elements were covered: 1 for a value, n for a run of nulls, 0 for
// MessageEnd at the top level. A nested object that needs a frame only has it pushed here; its
// slot already holds its id, and later turns of Run read its contents.
bool Parser::Record(NrbfValue* slot, int64_t nullsAllowed, int64_t& used) {
    used = 1;
    if (budget_.Over()) return OverBudget();
    for (;;) {
        uint8_t b;
        if (!U8(b)) return false;
        if (b > 17) return Fail("unknown record type " + std::to_string(b));
        auto type = static_cast<NrbfRecordType>(b);
        if (slot && type != NrbfRecordType::BinaryLibrary && IsObjectRecord(type))
            budget_.CountObjectValue();
        switch (type) {
            case NrbfRecordType::BinaryLibrary:
                if (!Library()) return false;
                continue;  // a library record goes before the record that needs it
            case NrbfRecordType::ClassWithId:
            case NrbfRecordType::SystemClassWithMembers:
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes:
                return ClassRecord(type, slot);
            case NrbfRecordType::BinaryObjectString:
                return StringRecord(slot);
            case NrbfRecordType::BinaryArray:
            case NrbfRecordType::ArraySinglePrimitive:
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString:
                return ArrayRecord(type, slot);
            default:
                break;
        }
        // Without a slot only whole objects and the end are accepted; a loose null, reference or
        // primitive has nowhere to go.
        if (!slot) {
            if (type == NrbfRecordType::MessageEnd) {
                used = 0;
                return true;
            }
            return Fail("record type " + std::to_string(b) + " outside an object");
        }
        switch (type) {
            case NrbfRecordType::MemberPrimitiveTyped: {
                uint8_t p;
                if (!U8(p)) return false;
                if (!IsPrimitive(p)) return Fail("bad primitive type");
                return Primitive(static_cast<NrbfPrimitive>(p), *slot);
            }
            case NrbfRecordType::MemberReference: {
                int32_t ref;
                if (!I32(ref)) return false;
                // The target may come later in the stream, so the id is not looked up here;
                // reading into a whole document checks it at the end.
                budget_.CountObjectValue();
                *slot = {};
                slot->kind = NrbfValue::Kind::Object;
                slot->objectId = ref;
                return true;
            }
            case NrbfRecordType::ObjectNull:
                *slot = {};
                return true;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple: {
                int32_t n;
                if (type == NrbfRecordType::ObjectNullMultiple256) {
                    uint8_t small;
                    if (!U8(small)) return false;
                    n = small;
                } else if (!I32(n)) {
                    return false;
                }
                if (nullsAllowed <= 0) return Fail("a run of nulls outside an array");
                // With 5 elements left, a run of 3 becomes one value with count 3 and leaves 2.
                // The lower limit matters as well: a run of 0 would leave `remaining` as it was,
                // and a negative one would raise it.
                if (n < 1 || n > nullsAllowed) return Fail("a run of nulls past the array's end");
                *slot = {};
                slot->count = n;
                used = n;
                return true;
            }
            default:
                return Fail("record type " + std::to_string(b) + " where a value belongs");
        }
    }
}

// Reads the header, then takes one step per turn of the loop until MessageEnd. A step reads a
// top-level record, reads one value of the innermost open object, or closes that object when
// nothing remains. Since nesting lives in frames_, a deeply nested stream uses counted heap memory
// and not the call stack. An empty string means success.
std::string Parser::Run() {
    doc_ = {};
    if (Left() > UINT32_MAX) return "a stream too large";
    // This is a view and not a copy. The offsets of strings and raw arrays count from its start,
    // so the caller's bytes must live as long as the document is used to reach them.
    doc_.source = std::string_view(reinterpret_cast<const char*>(begin_), Left());
    uint8_t type;
    int32_t rootId, headerId, major, minor;
    if (!U8(type)) return error_;
    if (type != 0) return "not a binary formatter stream (no header)";
    if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return error_;
    if (major != 1 || minor != 0) return "unsupported stream version";
    doc_.rootId = rootId;

    for (;;) {
        if (depth_ == 0) {
            int64_t used;
            if (!Record(nullptr, 0, used)) return error_;
            if (used == 0) break;  // MessageEnd
            continue;
        }
        Frame& top = frames_[depth_ - 1];
        if (top.remaining == 0) {
            // Popping only lowers depth_, so `top` is still valid for Emit. Inner objects close
            // first: when A holds B, the sink gets B before A.
            --depth_;
            if (!Emit(top.object, top.values.data(), top.values.size(), top.nested)) return error_;
            continue;
        }
        const NrbfObject& obj = top.object;
        if (!RoomForOne(top.values, true)) return error_;
        top.values.emplace_back();
        // A record may push a frame of its own and move this one: use indices after it.
        const size_t depth = depth_ - 1;
        const size_t slot = top.values.size() - 1;
        // Record fills this local value, which is then stored by index, because `top` and `obj`
        // may no longer be valid once it returns.
        NrbfValue v;
        int64_t used;
        if (obj.kind == NrbfObject::Kind::Class) {
            const NrbfClass& c = doc_.classes[static_cast<size_t>(obj.classIndex)];
            const NrbfMemberType& t = c.memberTypes[top.member++];
            // Counted down before Record, while `top` is still valid. A class member takes exactly
            // one record, and the 0 passed as nullsAllowed refuses null runs here.
            --top.remaining;
            if (t.binary == NrbfBinaryType::Primitive) {
                if (!Primitive(t.primitive, top.values.back())) return error_;
                continue;
            }
            if (!Record(&v, 0, used)) return error_;
            frames_[depth].values[slot] = v;
        } else {
            if (!Record(&v, top.remaining, used)) return error_;
            frames_[depth].values[slot] = v;
            frames_[depth].remaining -= used;
        }
    }
    // An error can be on record without having ended the loop, since Push carries on after a
    // refusal.
    if (!error_.empty()) return error_;
    // Checked only now because a member's type may name a library whose record comes later in the
    // stream. The class's own library must already be defined when ClassRecord reads it.
    for (const NrbfClass& c : doc_.classes)
        for (const NrbfMemberType& t : c.memberTypes)
            if (t.binary == NrbfBinaryType::Class && !doc_.libraries.count(t.libraryId))
                return "class " + c.name + " names an unknown library for a member";
    return {};
}

// Keeps every object in the document's table.
class DocumentSink : public NrbfSink {
  public:
    explicit DocumentSink(NrbfDocument& doc) : doc_(doc) {}
    // Appends the object and its values to two flat tables and points firstValue at the first
    // value added. With 10 values stored, an object bringing 3 gets firstValue 10 and the table
    // grows to 13. Nothing is refused here; repeated ids are left to IndexIds.
    std::string Object(const NrbfObject& o, const NrbfValue* values, bool) override {
        doc_.objects.push_back(o);
        if (values) {
            doc_.objects.back().firstValue = static_cast<uint32_t>(doc_.values.size());
            doc_.values.insert(doc_.values.end(), values, values + o.valueCount);
        }
        return {};
    }

  private:
    NrbfDocument& doc_;
};

}  // namespace

std::string NrbfReader::Read(std::string_view bytes, NrbfDocument& tables, NrbfSink& sink) {
    NrbfBudget unlimited;
    return Read(bytes, tables, sink, unlimited);
}

std::string NrbfReader::Read(std::string_view bytes, NrbfDocument& tables, NrbfSink& sink,
                             NrbfBudget& budget) {
    return Parser(bytes, tables, sink, budget).Run();
}

// Parses a whole document, then checks what shows only once everything is read: repeated ids,
// references to absent objects, and the root. IndexIds must run first, as Find depends on it. On
// an error `out` keeps what was filled in so far.
std::string NrbfReader::Read(std::string_view bytes, NrbfDocument& out) {
    DocumentSink sink(out);
    if (std::string error = Read(bytes, out, sink); !error.empty()) return error;
    if (int32_t duplicate; !out.IndexIds(duplicate))
        return "object id " + std::to_string(duplicate) + " defined twice";
    for (const NrbfValue& v : out.values)
        if (v.IsObject() && !out.Find(v.objectId))
            return "a reference to object " + std::to_string(v.objectId) +
                   ", which the stream lacks";
    if (!out.Find(out.rootId)) return "the root object is missing";
    return {};
}

// ---------------------------------------------------------------------------------------------

namespace {
// Writes the lowest byte first whatever the host's order, matching Le32: 300 goes out as 2C 01 00
// 00.
void PutI32(std::string& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                 static_cast<char>(u >> 24)};
    out.append(b, 4);
}
void PutType(std::string& out, NrbfRecordType t) {
    out.push_back(static_cast<char>(t));
}
}  // namespace

void NrbfWriter::Single(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    PutI32(out_, static_cast<int32_t>(u));
}

// The reverse of StringSpan: 300 goes out as AC 02. The loop body runs at least once, so an empty
// string still writes its single 0 byte.
void NrbfWriter::LengthPrefixedString(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
        uint8_t b = n & 0x7f;
        n >>= 7;
        if (n) b |= 0x80;
        out_.push_back(static_cast<char>(b));
    } while (n);
    out_.append(s);
}

// Writes the low bytes of `bits`, lowest first, as many as PrimitiveSize gives: an Int16 of 0x1234
// goes out as 34 12.
void NrbfWriter::Primitive(NrbfPrimitive type, uint64_t bits) {
    int size = PrimitiveSize(type);
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<char>(bits >> (8 * i)));
}

// Must be written first, as Run expects it at byte 0. The last two numbers are version 1.0, the
// only one Run accepts.
void NrbfWriter::Header(int32_t rootId, int32_t headerId) {
    PutType(out_, NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    Int32(1);
    Int32(0);
}

// Has to come before a class that names this id as its own library, since ClassRecord looks it up
// on the spot.
void NrbfWriter::Library(int32_t libraryId, std::string_view name) {
    PutType(out_, NrbfRecordType::BinaryLibrary);
    Int32(libraryId);
    LengthPrefixedString(name);
}

void NrbfWriter::AdditionalInfo(const NrbfMemberType& t) {
    switch (t.binary) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            Byte(static_cast<uint8_t>(t.primitive));
            break;
        case NrbfBinaryType::SystemClass:
            LengthPrefixedString(t.className);
            break;
        case NrbfBinaryType::Class:
            LengthPrefixedString(t.className);
            Int32(t.libraryId);
            break;
        default:
            break;
    }
}

void NrbfWriter::MemberTypeInfo(const NrbfMemberType& t) {
    Byte(static_cast<uint8_t>(t.binary));
}

// The count comes from memberNames, so memberTypes must be just as long or a reader loses its
// place. A libraryId of 0 picks the system record, which has no library id at its end. The caller
// writes the member values next, in the same order.
void NrbfWriter::ClassWithMembersAndTypes(int32_t objectId, const NrbfClass& c) {
    PutType(out_, c.libraryId == 0 ? NrbfRecordType::SystemClassWithMembersAndTypes
                                   : NrbfRecordType::ClassWithMembersAndTypes);
    Int32(objectId);
    LengthPrefixedString(c.name);
    Int32(static_cast<int32_t>(c.memberNames.size()));
    for (const auto& n : c.memberNames) LengthPrefixedString(n);
    for (const auto& t : c.memberTypes) MemberTypeInfo(t);
    for (const auto& t : c.memberTypes) AdditionalInfo(t);
    if (c.libraryId != 0) Int32(c.libraryId);
}

void NrbfWriter::ObjectString(int32_t objectId, std::string_view value) {
    PutType(out_, NrbfRecordType::BinaryObjectString);
    Int32(objectId);
    LengthPrefixedString(value);
}

void NrbfWriter::Null() {
    PutType(out_, NrbfRecordType::ObjectNull);
}

// Picks the shortest record for the run: 1 null takes one byte, 2 to 255 take two, 256 and up take
// five. Zero or less writes nothing, since Record refuses a run of none.
void NrbfWriter::Nulls(int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        PutType(out_, NrbfRecordType::ObjectNullMultiple256);
        Byte(static_cast<uint8_t>(count));
    } else {
        PutType(out_, NrbfRecordType::ObjectNullMultiple);
        Int32(count);
    }
}

// Writes only the head. The caller then owes exactly `length` raw elements of that type, with no
// record byte before each.
void NrbfWriter::ArraySinglePrimitive(int32_t objectId, int32_t length, NrbfPrimitive type) {
    PutType(out_, NrbfRecordType::ArraySinglePrimitive);
    Int32(objectId);
    Int32(length);
    Byte(static_cast<uint8_t>(type));
}

// The elements follow as records, where a run of nulls counts for as many elements as it covers.
void NrbfWriter::ArraySingleObject(int32_t objectId, int32_t length) {
    PutType(out_, NrbfRecordType::ArraySingleObject);
    Int32(objectId);
    Int32(length);
}

void NrbfWriter::ArraySingleString(int32_t objectId, int32_t length) {
    PutType(out_, NrbfRecordType::ArraySingleString);
    Int32(objectId);
    Int32(length);
}

// Writes one dimension: rank 1, one length and no lower bounds, in the order ArrayRecord reads
// them. Elements declared as Primitive then follow raw, others as records.
void NrbfWriter::BinaryArraySingle(int32_t objectId, int32_t length,
                                   const NrbfMemberType& element) {
    PutType(out_, NrbfRecordType::BinaryArray);
    Int32(objectId);
    Byte(static_cast<uint8_t>(NrbfArrayShape::Single));
    Int32(1);
    Int32(length);
    MemberTypeInfo(element);
    AdditionalInfo(element);
}

// For a primitive in a slot not declared as one, so the value carries its own type byte. Members
// declared as Primitive go out through Primitive alone, without the record and type bytes.
void NrbfWriter::MemberPrimitiveTyped(NrbfPrimitive type, uint64_t bits) {
    PutType(out_, NrbfRecordType::MemberPrimitiveTyped);
    Byte(static_cast<uint8_t>(type));
    Primitive(type, bits);
}

// Run accepts this record only when no object is open, so all promised members and elements must
// be written before it.
void NrbfWriter::MessageEnd() {
    PutType(out_, NrbfRecordType::MessageEnd);
}

// Gives a value's raw bits, looking eight-byte ones up in `wide`. A Decimal gives its index in
// `decimals` and not its value, and anything but a primitive gives 0.
uint64_t NrbfDocument::Bits(const NrbfValue& v) const {
    if (v.kind != NrbfValue::Kind::Primitive) return 0;
    return PrimitiveSize(v.primitive) == 8 ? wide[v.bits] : v.bits;
}

// Copies the name one character at a time while `depth` counts open brackets. The comma between
// two arguments is at depth 1 and stays, so "[[Int32, a],[Coord, b]]" becomes "[[Int32],[Coord]]".
std::string NrbfStripAssemblies(std::string_view name) {
    // Inside "[[...]]" drop everything from a comma at bracket depth 2 up to its closing bracket:
    // "List`1[[Coord, Grillfield, ...]]" -> "List`1[[Coord]]".
    std::string out;
    out.reserve(name.size());
    int depth = 0;
    bool skipping = false;
    for (char ch : name) {
        if (ch == '[') {
            // Brackets are counted while skipping too, so one inside the dropped text can't be
            // taken for the argument's closing bracket.
            ++depth;
            if (!skipping) out.push_back(ch);
            continue;
        }
        if (ch == ']') {
            // The argument's closing bracket ends the skipping before the test below, so the
            // bracket itself is kept.
            if (skipping && depth == 2) skipping = false;
            --depth;
            if (!skipping) out.push_back(ch);
            continue;
        }
        if (ch == ',' && depth == 2 && !skipping) {
            skipping = true;
            continue;
        }
        if (!skipping) out.push_back(ch);
    }
    return out;
}

}  // namespace gf
