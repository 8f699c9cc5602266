#include "support/HostileSaves.h"

#include <cstdint>
#include <functional>

#include "core/GameData.h"
#include "core/GameDataSerializer.h"
#include "core/SavedLayout.h"
#include "platform/nrbf.h"

namespace gf {

namespace {

using MT = NrbfMemberType;
using P = NrbfPrimitive;

constexpr int32_t kLibrary = 2;
constexpr int32_t kMax = INT32_MAX;
const std::string kCorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kStringList =
    "System.Collections.Generic.List`1[[System.String, " + kCorlib + "]]";

// The 19 members of the record, its object members declared as plain objects.
NrbfClass GameDataClass() {
    NrbfClass c;
    c.name = "GameData";
    c.libraryId = kLibrary;
    const auto names = saved::MemberNames<saved::GameDataClass>();
    c.memberNames.assign(names.begin(), names.end());
    const MT i = MT::Of(P::Int32), b = MT::Of(P::Boolean), s = MT::String(), o{};
    c.memberTypes = {i, i, i, s, b, s, i, i, b, b, i, o, o, o, b, o, o, o, o};
    return c;
}

// A record whose every object member is null but `member`, which `value` writes (a reference
// or an object in place); `after` writes the objects that follow the record.
std::string Record(size_t member, const std::function<void(NrbfWriter&)>& value,
                   const std::function<void(NrbfWriter&)>& after = {},
                   const std::string& playerName = "") {
    std::string out;
    NrbfWriter w(out);
    w.Header(1);
    w.Library(kLibrary, GameDataSerializer::kLibraryName);
    const NrbfClass c = GameDataClass();
    w.ClassWithMembersAndTypes(1, c);
    for (size_t m = 0; m < c.memberTypes.size(); ++m) {
        const MT& t = c.memberTypes[m];
        if (m == member) {
            value(w);
        } else if (m == 3 && !playerName.empty()) {
            w.ObjectString(2, playerName);
        } else if (t.binary != NrbfBinaryType::Primitive) {
            w.Null();
        } else if (t.primitive == P::Boolean) {
            w.Boolean(false);
        } else {
            w.Int32(m == 2 ? 15 : 0);
        }
    }
    if (after) after(w);
    w.MessageEnd();
    return out;
}

constexpr size_t kUnlockedItems = 15;
constexpr size_t kUpgradeData = 11;

}  // namespace

std::vector<HostileSave> HostileSaves(size_t bytes) {
    std::vector<HostileSave> saves;
    const auto count = static_cast<int32_t>(bytes);
    const std::string tooMuch = "a save file of this size cannot hold so much";
    const std::string readerTooMuch = "more than a stream of this size may take in memory";
    const std::string outOfPlace = "an object out of place";
    // The list of names, `items` its array: `capacity` slots, of which `size` are in use.
    auto stringList = [](int32_t size, int32_t capacity,
                         const std::function<void(NrbfWriter&)>& items) {
        return [=](NrbfWriter& w) {
            NrbfClass list;
            list.name = kStringList;
            list.memberNames = {"_items", "_size", "_version"};
            list.memberTypes = {MT::StringArray(), MT::Of(P::Int32), MT::Of(P::Int32)};
            w.ClassWithMembersAndTypes(3, list);
            w.Reference(4);
            w.Int32(size);
            w.Int32(0);
            w.ArraySingleString(4, capacity);
            items(w);
        };
    };
    // A long player name makes a small shape as long as asked.
    const std::string name(bytes > 600 ? bytes - 600 : 0, 'n');

    // A list of names that claims 2^31 - 1 of them, all in one run of nulls.
    saves.push_back({"string list of 2^31-1 nulls",
                     Record(
                         kUnlockedItems, [](NrbfWriter& w) { w.Reference(3); },
                         stringList(kMax, kMax, [](NrbfWriter& w) { w.Nulls(kMax); }), name),
                     tooMuch});

    // One name in use and 2^31 - 2 free slots: a long array is no reason to refuse the list.
    saves.push_back({"string list of one name and 2^31-2 free slots",
                     Record(
                         kUnlockedItems, [](NrbfWriter& w) { w.Reference(3); },
                         stringList(1, kMax,
                                    [](NrbfWriter& w) {
                                        w.ObjectString(5, "Patty");
                                        w.Nulls(kMax - 1);
                                    }),
                         name),
                     ""});

    // One class of empty member names, each member a null: two bytes a member.
    {
        std::string out;
        NrbfWriter w(out);
        w.Header(1);
        w.Library(kLibrary, GameDataSerializer::kLibraryName);
        const int32_t members = count / 2;
        out.push_back(static_cast<char>(NrbfRecordType::ClassWithMembers));
        w.Int32(1);
        w.LengthPrefixedString("GameData");
        w.Int32(members);
        out.append(static_cast<size_t>(members), '\0');  // empty names
        w.Int32(kLibrary);
        for (int32_t i = 0; i < members; ++i) w.Null();
        w.MessageEnd();
        saves.push_back({"class of many member names", std::move(out), "more than any expected"});
    }

    // The same with the members' types given: a name, a type and a value in four bytes.
    {
        std::string out;
        NrbfWriter w(out);
        w.Header(1);
        w.Library(kLibrary, GameDataSerializer::kLibraryName);
        NrbfClass c;
        c.name = "GameData";
        c.libraryId = kLibrary;
        const int32_t members = count / 4;
        c.memberNames.assign(static_cast<size_t>(members), "");
        c.memberTypes.assign(static_cast<size_t>(members), MT::Of(P::Boolean));
        w.ClassWithMembersAndTypes(1, c);
        for (int32_t i = 0; i < members; ++i) w.Boolean(false);
        w.MessageEnd();
        saves.push_back(
            {"typed class of many member names", std::move(out), "more than any expected"});
    }

    // Arrays of one object each, each written inside the one before.
    {
        const int32_t depth = count / 10;
        saves.push_back({"nested arrays",
                         Record(
                             kUpgradeData, [](NrbfWriter& w) { w.Reference(10); },
                             [depth](NrbfWriter& w) {
                                 for (int32_t i = 0; i < depth; ++i) w.ArraySingleObject(10 + i, 1);
                                 w.Null();
                             }),
                         outOfPlace});
    }

    // An array of Decimal values, one byte each (an empty text).
    saves.push_back({"decimal array",
                     Record(
                         kUpgradeData, [](NrbfWriter& w) { w.Reference(10); },
                         [count](NrbfWriter& w) {
                             w.ArraySinglePrimitive(10, count, P::Decimal);
                             for (int32_t i = 0; i < count; ++i) w.Byte(0);
                         }),
                     "other than Int32"});

    // An array of Decimal values given one by one, three bytes each.
    saves.push_back({"decimal values",
                     Record(
                         kUpgradeData, [](NrbfWriter& w) { w.Reference(10); },
                         [count](NrbfWriter& w) {
                             const int32_t n = count / 3;
                             w.ArraySingleObject(10, n);
                             for (int32_t i = 0; i < n; ++i) {
                                 w.Byte(static_cast<uint8_t>(NrbfRecordType::MemberPrimitiveTyped));
                                 w.Byte(static_cast<uint8_t>(P::Decimal));
                                 w.LengthPrefixedString("");
                             }
                         }),
                     readerTooMuch});

    // An object array of single nulls, a byte each.
    saves.push_back({"array of single nulls",
                     Record(
                         kUpgradeData, [](NrbfWriter& w) { w.Reference(10); },
                         [count](NrbfWriter& w) {
                             w.ArraySingleObject(10, count);
                             for (int32_t i = 0; i < count; ++i) w.Null();
                         }),
                     readerTooMuch});

    // The list of names holding one name many times over, by reference: five bytes a name. Our
    // own writer writes a list of one name repeated so, so it must load: with a short name, and
    // with one too long to sit in a string's own room (each use a copy). A name of a megabyte
    // so used is past what the heaviest real record could hold.
    auto references = [&](const std::string& name) {
        return Record(
            kUnlockedItems, [](NrbfWriter& w) { w.Reference(3); },
            stringList(count / 5, count / 5, [count, name](NrbfWriter& w) {
                w.ObjectString(5, name);
                for (int32_t i = 1; i < count / 5; ++i) w.Reference(5);
            }));
    };
    const std::string longName(40, 'L');
    saves.push_back({"string list of references", references("Patty"), ""});
    saves.push_back({"string list of references to a long name", references(longName), ""});
    saves.push_back({"string list of references to a name of a megabyte",
                     references(std::string(size_t{1} << 20, 'H')), tooMuch});

    // The same names each written out in full: it loads, and saves as the list of references
    // above, a fraction of its size.
    for (const std::string& repeated : {std::string("Patty"), longName}) {
        const int32_t n = count / static_cast<int32_t>(10 + repeated.size());
        saves.push_back({"string list of one name written " + std::to_string(repeated.size()) +
                             " bytes long, many times",
                         Record(
                             kUnlockedItems, [](NrbfWriter& w) { w.Reference(3); },
                             stringList(n, n,
                                        [n, repeated](NrbfWriter& w) {
                                            for (int32_t i = 0; i < n; ++i)
                                                w.ObjectString(5 + i, repeated);
                                        })),
                         ""});
    }
    return saves;
}

}  // namespace gf
