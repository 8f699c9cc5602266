/*
 * Sends streams of the .NET binary format through the writer and back through the reader, and
 * feeds the reader broken ones. NrbfWriter appends records to a string; NrbfReader::Read fills an
 * NrbfDocument and returns an empty string on success or a message on failure. Objects are then
 * looked up by id and their values fetched through the document. The order of the writer calls
 * matters, because the values of an array or a class follow directly after its own record.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "platform/nrbf.h"

namespace gf {
namespace {

using P = NrbfPrimitive;

// Names object 1 as the root, so the streams built on this header use id 1 for their outermost
// object.
std::string Header() {
    std::string out;
    NrbfWriter(out).Header(1);
    return out;
}

std::string I32(int32_t v) {
    std::string out;
    NrbfWriter(out).Int32(v);
    return out;
}

TEST(NrbfTest, ReadsWhatTheWriterWrote) {
    std::string out;
    NrbfWriter w(out);
    w.Header(1);
    // The 600 slots are filled by a string, a number, a reference and null runs of 1, 200 and 396:
    // 3 + 597 = 600.
    w.ArraySingleObject(1, 600);
    w.ObjectString(2, "K\xc3\xa4se");
    w.MemberPrimitiveTyped(P::Single, 0x3fc00000);  // 1.5f
    w.Reference(2);
    w.Nulls(1);
    w.Nulls(200);
    w.Nulls(396);
    w.MessageEnd();

    NrbfDocument doc;
    ASSERT_EQ(NrbfReader::Read(out, doc), "");
    const NrbfObject* root = doc.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, NrbfObject::Kind::ObjectArray);
    EXPECT_EQ(root->length, 600);
    // A null run stays a single value with a count, so six values stand for 600 slots. Code that
    // walks the values must stop at valueCount and not at length.
    ASSERT_EQ(root->valueCount, 6u);
    const NrbfValue* v = doc.Values(*root);
    EXPECT_EQ(doc.Data(*doc.Find(v[0].objectId)), "K\xc3\xa4se");
    EXPECT_FLOAT_EQ(v[1].AsSingle(), 1.5f);
    EXPECT_EQ(v[2].objectId, 2);
    EXPECT_EQ(v[3].count, 1);
    EXPECT_EQ(v[4].count, 200);
    EXPECT_EQ(v[5].count, 396);
}

TEST(NrbfTest, PrimitivesOfEveryWidthKeepTheirWholeValue) {
    // Several patterns have their top bit set, so a value that is cut short or sign-extended on
    // the way does not compare equal.
    const std::vector<std::pair<P, uint64_t>> values = {
        {P::Boolean, 1},
        {P::Byte, 0xab},
        {P::Int16, 0xbeef},
        {P::Int32, 0x87654321},
        {P::Single, 0x3fc00000},
        {P::Int64, 0x0123456789abcdefULL},
        {P::Double, 0xc004000000000000ULL},
        {P::UInt64, 0xfedcba9876543210ULL},
        {P::Char, 0xe4},
    };
    std::string out;
    NrbfWriter w(out);
    w.Header(1);
    w.ArraySingleObject(1, static_cast<int32_t>(values.size()));
    for (const auto& [type, bits] : values) {
        if (type == P::Char) {
            w.MemberPrimitiveTyped(type, 0);  // the type alone: a Char is its UTF-8 bytes
            out += "\xc3\xa4";
        } else {
            w.MemberPrimitiveTyped(type, bits);
        }
    }
    w.MessageEnd();
    NrbfDocument doc;
    ASSERT_EQ(NrbfReader::Read(out, doc), "");
    const NrbfObject* root = doc.Root();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->valueCount, values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const NrbfValue& v = doc.Values(*root)[i];
        EXPECT_TRUE(v.IsPrimitive(values[i].first)) << i;
        EXPECT_EQ(doc.Bits(v), values[i].second) << i;
    }
}

TEST(NrbfTest, NullRunsUseTheRecordDotNetPicksForTheCount) {
    struct Case {
        int32_t count;
        std::string bytes;
    };
    // The counts sit on both sides of each limit: a single null has a record without a count, up
    // to 255 the count takes one byte, and from 256 it takes four, lowest byte first. The explicit
    // lengths keep the zero bytes, at which a plain literal would end.
    for (const Case& c : {Case{1, "\x0a"}, Case{2, std::string("\x0d\x02", 2)},
                          Case{255, std::string("\x0d\xff", 2)},
                          Case{256, std::string("\x0e\x00\x01\x00\x00", 5)}}) {
        std::string out;
        NrbfWriter(out).Nulls(c.count);
        EXPECT_EQ(out, c.bytes) << c.count;
    }
}

TEST(NrbfTest, LongStringsTakeASevenBitLengthPrefix) {
    std::string out;
    NrbfWriter(out).LengthPrefixedString(std::string(200, 'x'));
    ASSERT_EQ(out.size(), 202u);
    // 200 is 1 * 128 + 72. The low seven bits go first with the continuation bit added, 72 + 128 =
    // 0xc8, and then the 1. Two prefix bytes and 200 characters make 202.
    EXPECT_EQ(static_cast<uint8_t>(out[0]), 0xc8);
    EXPECT_EQ(static_cast<uint8_t>(out[1]), 0x01);
}

TEST(NrbfTest, StripsAssembliesOfGenericArguments) {
    // Within each inner pair of brackets the text from the first comma on is dropped, while the
    // comma between the pairs stays.
    EXPECT_EQ(NrbfStripAssemblies("System.Collections.Generic.Dictionary`2[[Coord, Grillfield, "
                                  "Version=0.0.0.0],[System.Int32, mscorlib, Version=4.0.0.0]]"),
              "System.Collections.Generic.Dictionary`2[[Coord],[System.Int32]]");
    EXPECT_EQ(NrbfStripAssemblies("Coord"), "Coord");
}

struct HostileCase {
    const char* name;
    std::string bytes;
};

std::vector<HostileCase> HostileStreams() {
    std::string end = "\x0b";
    // Counts of 0x7fffffff come with hardly any data behind them, so a reader that believed them
    // would reserve gigabytes or run off the end. The run of three nulls in an array of two
    // overshoots by one. Some literals are split after "\x01" because a hex escape swallows every
    // hex digit that follows: "\x01a" would be one character.
    return {
        {"empty", ""},
        {"not a header", "\x01garbage"},
        {"header only", Header()},
        {"wrong version", std::string("\x00", 1) + I32(1) + I32(-1) + I32(2) + I32(0) + end},
        {"unknown record", Header() + "\x30" + end},
        {"root missing", Header() + end},
        {"id twice", Header() + "\x06" + I32(1) +
                         "\x01"
                         "a" +
                         "\x06" + I32(1) +
                         "\x01"
                         "b" +
                         end},
        {"scattered id twice", Header() + "\x10" + I32(1) + I32(2) + "\x06" + I32(1 << 30) +
                                   "\x01"
                                   "a" +
                                   "\x06" + I32(1 << 30) +
                                   "\x01"
                                   "b" +
                                   end},
        {"reference to nothing", Header() + "\x10" + I32(1) + I32(1) + "\x09" + I32(77) + end},
        {"nulls past the end", Header() + "\x10" + I32(1) + I32(2) + "\x0d\x03" + end},
        {"nulls outside an array", Header() + "\x0d\x03" + end},
        {"huge primitive array", Header() + "\x0f" + I32(1) + I32(0x7fffffff) + "\x08" + end},
        {"huge object array", Header() + "\x10" + I32(1) + I32(0x7fffffff) + end},
        {"huge member count", Header() + "\x04" + I32(1) +
                                  "\x01"
                                  "C" +
                                  I32(0x7fffffff) + end},
        {"huge string", Header() + "\x06" + I32(1) + "\xff\xff\xff\xff\x07" + end},
        {"bad length prefix", Header() + "\x06" + I32(1) + "\xff\xff\xff\xff\xff\x01" + end},
        {"class id unknown", Header() + "\x01" + I32(1) + I32(9) + end},
        {"unknown library", Header() + "\x03" + I32(1) +
                                "\x01"
                                "C" +
                                I32(0) + I32(5) + end},
        {"huge rank", Header() + "\x07" + I32(1) + "\x02" + I32(0x7fffffff) + end},
        {"array size overflow", Header() + "\x07" + I32(1) + "\x02" + I32(2) + I32(0x10000) +
                                    I32(0x10000) + "\x00\x08" + end},
        {"bad primitive", Header() + "\x0f" + I32(1) + I32(1) + "\x04" + end},
        {"truncated class", Header() + "\x05" + I32(1) +
                                "\x01"
                                "C" +
                                I32(1) +
                                "\x01"
                                "m"},
    };
}

TEST(NrbfTest, HostileStreamsFailWithAMessage) {
    for (const HostileCase& c : HostileStreams()) {
        NrbfDocument doc;
        EXPECT_NE(NrbfReader::Read(c.bytes, doc), "") << c.name;
    }
}

TEST(NrbfTest, FindsObjectsWhetherTheIdsAreDenseOrScattered) {
    // The first set lies close to zero; the second is spread too widely for a table indexed by id,
    // and INT32_MIN cannot be negated in 32 bits. Neither 7 nor 0 is in a set, so both must come
    // back as not found.
    const std::vector<std::vector<int32_t>> idSets = {
        {2, 3, -4, 5},
        {2, 1 << 30, -(1 << 30), INT32_MAX, INT32_MIN},
    };
    for (const auto& ids : idSets) {
        std::string out;
        NrbfWriter w(out);
        w.Header(1);
        w.ArraySingleObject(1, static_cast<int32_t>(ids.size()));
        for (int32_t id : ids) w.ObjectString(id, "s" + std::to_string(id));
        w.MessageEnd();
        NrbfDocument doc;
        ASSERT_EQ(NrbfReader::Read(out, doc), "") << ids[1];
        for (int32_t id : ids) {
            const NrbfObject* o = doc.Find(id);
            ASSERT_NE(o, nullptr) << id;
            EXPECT_EQ(doc.Data(*o), "s" + std::to_string(id));
        }
        EXPECT_EQ(doc.Find(7), nullptr);
        EXPECT_EQ(doc.Find(0), nullptr);
    }
}

TEST(NrbfTest, DeepNestingNeitherRecursesNorFails) {
    // 100000 arrays, each the only element of the one before: a recursive reader would run
    // out of stack long before the end.
    const int depth = 100000;
    std::string out = Header();
    // Each array has one slot, which the next array fills. The null after the loop fills the
    // innermost slot and so completes the whole chain at once; it is no object itself, so the
    // object count equals depth.
    for (int i = 1; i <= depth; ++i) out += "\x10" + I32(i) + I32(1);
    out += "\x0a\x0b";
    NrbfDocument doc;
    ASSERT_EQ(NrbfReader::Read(out, doc), "");
    EXPECT_EQ(doc.objects.size(), static_cast<size_t>(depth));
}

TEST(NrbfTest, ClassWithIdReusesTheDescriptionOfAnEarlierObject) {
    std::string out;
    NrbfWriter w(out);
    w.Header(1);
    w.Library(2, "Lib");
    NrbfClass c;
    c.name = "Pair";
    c.libraryId = 2;
    c.memberNames = {"a", "b"};
    c.memberTypes = {NrbfMemberType::Of(P::Int32), NrbfMemberType::String()};
    w.ArraySingleObject(1, 2);
    // The members follow without type records of their own, since the class description already
    // gives their types and order: first a, then b.
    w.ClassWithMembersAndTypes(-3, c);
    w.Int32(7);
    w.ObjectString(4, "x");
    // Carries only its own id and that of object -3, whose description must come earlier in the
    // stream. The values of a and b follow as before.
    w.ClassWithId(-5, -3);
    w.Int32(8);
    w.Null();
    w.MessageEnd();
    NrbfDocument doc;
    ASSERT_EQ(NrbfReader::Read(out, doc), "");
    const NrbfObject* second = doc.Find(-5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(doc.ClassOf(*second).name, "Pair");
    EXPECT_EQ(doc.LibraryOf(doc.ClassOf(*second)), "Lib");
    EXPECT_EQ(doc.Values(*second)[0].AsInt32(), 8);
    EXPECT_TRUE(doc.Values(*second)[1].IsNull());
}

}  // namespace
}  // namespace gf
