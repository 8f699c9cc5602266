// MS-NRBF, the .NET Remoting Binary Format: the byte format of .NET's BinaryFormatter.
//
// NrbfReader reads a stream object by object and hands each finished object to an NrbfSink:
// its members and elements are primitive values, nulls or object ids. It knows nothing of any
// class; a sink binds the objects to its own types and checks each record's class, members and
// kinds. NrbfDocument keeps every object in a flat table, for callers that want the whole graph.
// NrbfWriter emits records; a caller decides the order and ids (BinaryFormatter's order is
// the caller's business, see core/GameDataSerializer.cpp).
//
// The reader is written for hostile input, which a save file is:
// - No recursion: nested records are read with an explicit stack.
// - Nothing is allocated from a count in the stream unless the bytes left can hold it (an
//   array's elements are appended as they are read; runs of nulls stay one entry).
// - Given a budget, everything the reader keeps is counted against it before it is allocated
//   (the sink counts its own against the same budget), and a sink may refuse an object as soon
//   as its class or array header is read, or a class of more members than it knows.
// - Every record is decoded once; an unknown record type or a truncated stream is an error.
//   An id defined twice or a reference to nothing is one for an NrbfDocument; a sink checks
//   ids and references against its own types (and so rules out cycles).
// - Errors come back as a message; nothing throws.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gf {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class NrbfArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// A member's declared type: BinaryTypeEnum plus its additional information.
struct NrbfMemberType {
    NrbfBinaryType binary = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    int32_t libraryId = 0;                          // Class

    static NrbfMemberType Of(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, 0}; }
    static NrbfMemberType String() { return {NrbfBinaryType::String, NrbfPrimitive::None, {}, 0}; }
    static NrbfMemberType StringArray() {
        return {NrbfBinaryType::StringArray, NrbfPrimitive::None, {}, 0};
    }
    static NrbfMemberType ArrayOf(NrbfPrimitive p) {
        return {NrbfBinaryType::PrimitiveArray, p, {}, 0};
    }
    static NrbfMemberType System(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitive::None, std::move(name), 0};
    }
    static NrbfMemberType Class(std::string name, int32_t library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::None, std::move(name), library};
    }
    bool operator==(const NrbfMemberType&) const = default;
};

// A class as a ClassWithMembersAndTypes / SystemClassWithMembersAndTypes record describes it.
struct NrbfClass {
    std::string name;
    int32_t libraryId = 0;  // 0: a system class (no library record)
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;
};

// One member or array element, in eight bytes: a primitive of eight bytes keeps its value in
// NrbfDocument::wide (NrbfDocument::Bits reads any primitive whole).
struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::None;
    bool inlined = false;  // Object: the record was written right here, not referenced
    union {
        int32_t count = 1;  // Null: how many consecutive nulls this entry stands for
        int32_t objectId;   // Object: the id of the object (inline or referenced)
        // Primitive: the raw little-endian value of up to four bytes (Char: its code point);
        // Decimal: the index of its text; eight-byte primitives: the index of their value.
        uint32_t bits;
    };

    bool IsNull() const { return kind == Kind::Null; }
    bool IsObject() const { return kind == Kind::Object; }
    bool IsPrimitive(NrbfPrimitive p) const { return kind == Kind::Primitive && primitive == p; }
    // For Int32, Boolean and Single values.
    int32_t AsInt32() const { return static_cast<int32_t>(bits); }
    bool AsBoolean() const { return bits != 0; }
    float AsSingle() const;
};

// 24 bytes: the members that only some kinds have share their room.
struct NrbfObject {
    enum class Kind : uint8_t { Class, String, PrimitiveArray, ObjectArray, StringArray, Array };
    Kind kind = Kind::Class;
    NrbfPrimitive elementPrimitive = NrbfPrimitive::None;  // PrimitiveArray
    NrbfArrayShape shape = NrbfArrayShape::Single;         // Array
    uint8_t rank = 1;                                      // Array
    int32_t id = 0;
    union {
        int32_t classIndex = -1;   // Class: index into NrbfDocument::classes
        int32_t elementTypeIndex;  // Array: index into NrbfDocument::elementTypes
    };
    int32_t length = 0;  // arrays: number of elements
    // Class and arrays of objects, strings, Char or Decimal: the members or elements, in
    // NrbfDocument::values. String and the other primitive arrays: the UTF-8 text or the raw
    // little-endian elements, as a place in the stream (NrbfDocument::Data).
    union {
        uint32_t firstValue = 0;
        uint32_t dataOffset;
    };
    union {
        uint32_t valueCount = 0;  // entries, a null run counting once
        uint32_t dataSize;
    };
};

// The document refers to the bytes it was read from for the text of strings and the elements of
// primitive arrays: keep them alive and unchanged while the document is used.
struct NrbfDocument {
    std::string_view source;
    int32_t rootId = 0;
    std::vector<NrbfClass> classes;
    std::vector<NrbfObject> objects;
    std::vector<NrbfValue> values;
    std::vector<std::string> decimals;                   // text of Decimal values
    std::vector<uint64_t> wide;                          // values of eight-byte primitives
    std::vector<NrbfMemberType> elementTypes;            // of the BinaryArray objects
    std::unordered_map<int32_t, std::string> libraries;  // library id -> name
    // Object id -> index in objects, built once all objects are read: a table over the ids'
    // range when they are dense (as a formatter numbers them), else pairs sorted by id.
    int32_t idBase = 0;
    std::vector<uint32_t> idTable;
    std::vector<std::pair<int32_t, uint32_t>> idPairs;

    const NrbfObject* Find(int32_t id) const;
    // Builds the id index; false with `duplicate` set when two objects share an id.
    bool IndexIds(int32_t& duplicate);
    const NrbfObject* Root() const { return Find(rootId); }
    const NrbfClass& ClassOf(const NrbfObject& o) const {
        return classes[static_cast<size_t>(o.classIndex)];
    }
    const NrbfValue* Values(const NrbfObject& o) const { return values.data() + o.firstValue; }
    // The raw little-endian value of a primitive (Decimal: the index of its text).
    uint64_t Bits(const NrbfValue& v) const;
    std::string_view Data(const NrbfObject& o) const {
        return source.substr(o.dataOffset, o.dataSize);
    }
    const NrbfMemberType& ElementType(const NrbfObject& o) const {
        return elementTypes[static_cast<size_t>(o.elementTypeIndex)];
    }
    // The library name of a class ("" for a system class).
    std::string_view LibraryOf(const NrbfClass& c) const;
};

// The memory a read may hold, counted by the reader and its sink together (the bytes of their
// tables, values and what the sink builds, as requested of the allocator): a read that would go
// past `limit` fails, so a stream costs a bounded multiple of its size whatever its shape.
//
// An object in a member or element (a reference, five bytes, or a record written in place, six
// at least) holds far more once parsed than its bytes whatever the object, so each one read
// widens both limits by what the caller says one may cost (a value of the reader's, and a slot in
// what the sink builds): the budget follows what the stream holds once parsed (records, members,
// strings), not only its length, and still grows no faster than a fixed multiple of it.
struct NrbfBudget {
    int64_t limit = INT64_MAX;
    int64_t held = 0;
    // Of `held`, the most the reader's own tables and work may take.
    int64_t readerLimit = INT64_MAX;
    // What each object value read adds to `limit` and to `readerLimit`.
    int64_t perObjectValue = 0;
    int64_t readerPerObjectValue = 0;
    int64_t objectValues = 0;  // read so far

    void CountObjectValue() {
        ++objectValues;
        limit += perObjectValue;
        readerLimit += readerPerObjectValue;
    }

    // False once the limit is passed.
    bool Hold(int64_t bytes) {
        held += bytes;
        return held <= limit;
    }
    void Free(int64_t bytes) { held -= bytes; }
    bool Over() const { return held > limit; }
};

// Receives the objects of a stream as each one is finished: an object nested in another (written
// in its member or element) comes before the object that holds it, and in the order of its slot.
class NrbfSink {
  public:
    virtual ~NrbfSink() = default;
    // `o.valueCount` entries at `values`, alive for this call only. `nested`: the record sat in
    // a member or element of an object still being read (and is one of its `inlined` values).
    // Returns "" to go on, else why the stream is refused.
    virtual std::string Object(const NrbfObject& o, const NrbfValue* values, bool nested) = 0;
    // An object whose members or elements are about to be read: its class (`o.classIndex`, in
    // the tables) or array header is known. Returns "" to go on, else why the stream is refused;
    // so a sink turns an object down before the reader spends anything on its contents. Every
    // array and class object begins so, but for a class whose members are all of primitive types
    // (its few values are read in one go) and strings: those come to Object alone.
    virtual std::string Begin(const NrbfObject& o, bool nested) {
        (void)o;
        (void)nested;
        return {};
    }
    // The most members a class may have: a class record of more is refused before its member
    // names are read.
    virtual size_t MemberLimit() const { return SIZE_MAX; }
};

class NrbfReader {
  public:
    // Reads one stream from `bytes` (trailing bytes after MessageEnd are ignored, as .NET
    // does) into `out`, which then refers to `bytes`. Returns "" on success, else what was
    // wrong and where.
    static std::string Read(std::string_view bytes, NrbfDocument& out);
    // The same stream handed to `sink` object by object. `tables` gets everything but the
    // objects and their values (and no id index): the classes, libraries and side values the
    // objects refer to. Ids, references and the root are the sink's to check.
    static std::string Read(std::string_view bytes, NrbfDocument& tables, NrbfSink& sink);
    // The same within `budget`, which the sink may count its own memory against. What the reader
    // frees when it returns is given back; `tables` stays counted.
    static std::string Read(std::string_view bytes, NrbfDocument& tables, NrbfSink& sink,
                            NrbfBudget& budget);
};

// Appends records to a byte string. Strings are written as length-prefixed UTF-8.
class NrbfWriter {
  public:
    explicit NrbfWriter(std::string& out) : out_(out) {}

    void Header(int32_t rootId, int32_t headerId = -1);
    void Library(int32_t libraryId, std::string_view name);
    // Writes the class description; libraryId 0 writes a SystemClassWithMembersAndTypes.
    void ClassWithMembersAndTypes(int32_t objectId, const NrbfClass& c);
    void ClassWithId(int32_t objectId, int32_t metadataId) {
        out_.push_back(static_cast<char>(NrbfRecordType::ClassWithId));
        Int32(objectId);
        Int32(metadataId);
    }
    void ObjectString(int32_t objectId, std::string_view value);
    void Reference(int32_t idRef) {
        out_.push_back(static_cast<char>(NrbfRecordType::MemberReference));
        Int32(idRef);
    }
    void Null();
    // A run of `count` nulls inside an array, in the record .NET picks for that count.
    void Nulls(int32_t count);
    void ArraySinglePrimitive(int32_t objectId, int32_t length, NrbfPrimitive type);
    void ArraySingleObject(int32_t objectId, int32_t length);
    void ArraySingleString(int32_t objectId, int32_t length);
    void BinaryArraySingle(int32_t objectId, int32_t length, const NrbfMemberType& element);
    void MemberPrimitiveTyped(NrbfPrimitive type, uint64_t bits);
    void MessageEnd();

    // Raw values: class members of primitive type and primitive array elements. The few that a
    // large record writes tens of thousands of times are inline.
    void Int32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        const char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8),
                           static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
        out_.append(b, 4);
    }
    void Boolean(bool v) { out_.push_back(v ? '\1' : '\0'); }
    void Single(float v);
    void Byte(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void LengthPrefixedString(std::string_view s);
    void Primitive(NrbfPrimitive type, uint64_t bits);

  private:
    void MemberTypeInfo(const NrbfMemberType& t);
    void AdditionalInfo(const NrbfMemberType& t);
    std::string& out_;
};

// Compares two type names with the assembly qualifiers of their generic arguments dropped:
// "Dictionary`2[[Coord, Grillfield, Version=...],[...]]" matches "Dictionary`2[[Coord],[...]]".
std::string NrbfStripAssemblies(std::string_view typeName);

}  // namespace gf
