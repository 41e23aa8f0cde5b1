/*
 * Feeds hand-built byte streams to decode_player_data and compares the result with a known record,
 * or the error text with the expected fault. The helpers build a stream in layers: member_spec
 * describes one member, typed_class turns a list of them into a class record, and typed_stream
 * puts the header in front and the referenced arrays and end marker behind. Object ids tie the
 * layers together, as the class refers to arrays 3, 4 and 5 and to library 2, which header
 * declares. The helpers do not check what they are given, which is what allows the malformed
 * streams to be built from the same parts.
 */
#include "game/progress/player_data_reader.hpp"
#include "game/progress/save_format_error.hpp"
#include "progress/save_streams.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace velmaro {
namespace {

using test::stream_bytes;

constexpr std::uint8_t primitive_member = 0;
constexpr std::uint8_t string_member = 1;
constexpr std::uint8_t object_member = 2;
constexpr std::uint8_t system_class_member = 3;
constexpr std::uint8_t class_member = 4;
constexpr std::uint8_t object_array_member = 5;
constexpr std::uint8_t string_array_member = 6;
constexpr std::uint8_t primitive_array_member = 7;
// This belongs to a different numbering from the constants above: they give the kind of a member,
// this gives the primitive type inside it. The same number also serves as a record tag in some
// streams below, so the position of a byte decides its meaning.
constexpr std::uint8_t int32_type = 8;

// One member of a class record with types: its name, type, additional info and value bytes.
struct member_spec {
    std::string name;
    std::uint8_t type = primitive_member;
    // What goes here depends on the type: a primitive or primitive array has one type byte, a
    // class has its name and, outside system classes, a library id, and a string or object has
    // nothing.
    std::vector<std::uint8_t> info;
    // Copied into the stream as it stands, so a test can put a wrong record here.
    std::vector<std::uint8_t> value;
};

// The value is four bare bytes with no record tag, because the class record already declares the
// type.
member_spec int_member(std::string_view name, std::int32_t value) {
    return {std::string(name), primitive_member, {int32_type}, stream_bytes().i32(value).bytes()};
}

// Unlike an int member, the value has to be a whole record: a reference, an array written in place
// or, in the failing cases, something else.
member_spec array_member(std::string_view name, std::vector<std::uint8_t> value) {
    return {std::string(name), primitive_array_member, {int32_type}, std::move(value)};
}

std::vector<std::uint8_t> reference(std::int32_t id) {
    return stream_bytes().u8(9).i32(id).bytes();
}

// The length is taken from the values, so the array is consistent by construction. It takes 10 +
// 4n bytes: the tag, the id, the count and the type byte, then n ints.
std::vector<std::uint8_t> int_array(std::int32_t id, const std::vector<std::int32_t>& values) {
    stream_bytes b;
    b.u8(15).i32(id).i32(static_cast<std::int32_t>(values.size())).u8(int32_type);
    for (const std::int32_t value : values) {
        b.i32(value);
    }
    return b.bytes();
}

// The 28 members in declaration order: arrays referenced as 3, 4, 5, ints valued 100 + index.
std::vector<member_spec> record_members() {
    std::vector<member_spec> members{array_member("_p", reference(3)),
                                     array_member("lev", reference(4)),
                                     array_member("PD", reference(5))};
    // The 25 ints follow the three arrays, so int number i sits at index 3 + i of the list. The
    // tests below that replace or erase a member rely on this.
    for (std::size_t i = 0; i < test::int_member_names.size(); ++i) {
        members.push_back(
            int_member(test::int_member_names[i], static_cast<std::int32_t>(100 + i)));
    }
    return members;
}

// The counterpart of record_members. Names there come from int_member_names and fields here from
// player_data_int_members, so both lists must keep the same order or the values 100 + i land on
// different members.
player_data expected_record() {
    player_data data;
    // The three arrays have different lengths, 3, 2 and 4, so a reader that mixed them up would
    // not match.
    data._p = {1, 0, 1};
    data.lev = {1, 1};
    data.PD = {0, 1, 0, 1};
    for (std::size_t i = 0; i < player_data_int_members.size(); ++i) {
        data.*player_data_int_members[i].field = static_cast<std::int32_t>(100 + i);
    }
    return data;
}

std::vector<std::uint8_t> record_arrays() {
    const player_data data = expected_record();
    return stream_bytes()
        .append(int_array(3, data._p))
        .append(int_array(4, data.lev))
        .append(int_array(5, data.PD))
        .bytes();
}

// The root id is a parameter so that a test can name another object as the root. The result is 81
// bytes long: 17 for the header record, then 64 for the library record with its 58-character name.
// The class record of typed_stream therefore starts at offset 81, the number some expected
// messages contain.
stream_bytes header(std::int32_t root = 1) {
    stream_bytes b;
    b.u8(0).i32s({root, -1, 1, 0});
    // Library 2 is the id that typed_class writes. Without this record the class would refer to a
    // library nobody declared.
    b.u8(12).i32(2).str("Lib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    return b;
}

// A class record with types (5, or 4 for a system class) and its member values.
stream_bytes typed_class(const std::vector<member_spec>& members, std::uint8_t record = 5,
                         std::int32_t id = 1, std::string_view name = "Data_Utility+playerData") {
    // The members are not written one after another but column by column: first the names, then
    // the types, the additional infos and, after the library id, the values. Two ints a and b give
    // a b, 0 0, 8 8, the library id, then both values.
    stream_bytes b;
    b.u8(record).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
    for (const member_spec& member : members) {
        b.str(member.name);
    }
    for (const member_spec& member : members) {
        b.u8(member.type);
    }
    for (const member_spec& member : members) {
        b.append(member.info);
    }
    // Only record 5 carries a library id. Writing it for record 4 would shift the member values by
    // four bytes.
    if (record == 5) {
        b.i32(2);
    }
    for (const member_spec& member : members) {
        b.append(member.value);
    }
    return b;
}

// The arrays come after the class that refers to them, so the reader can resolve the references
// only once it has read further.
std::vector<std::uint8_t> typed_stream(const std::vector<member_spec>& members) {
    return header().append(typed_class(members).bytes()).append(record_arrays()).u8(11).bytes();
}

TEST(NrbfReaderTest, ReadsAClassWithoutTypesWhoseIntsAreTypedRecords) {
    const player_data data = expected_record();
    stream_bytes b = header();
    // 28 is the three arrays and 25 ints. This record lists the names but no types, so each value
    // has to say what it is.
    b.u8(3).i32(1).str("Data_Utility+playerData").i32(28);
    b.str("_p").str("lev").str("PD");
    for (const std::string_view name : test::int_member_names) {
        b.str(name);
    }
    b.i32(2);
    b.append(reference(3)).append(reference(4)).append(reference(5));
    for (const auto& member : player_data_int_members) {
        // Each int is a record of its own: a tag, the type and the value, six bytes instead of the
        // four used in a class with types.
        b.u8(8).u8(int32_type).i32(data.*member.field);
    }
    b.append(record_arrays()).u8(11);
    EXPECT_EQ(decode_player_data(b.bytes()), data);
}

// The extra members do not belong to the record and must not change the result. They still have to
// be parsed to their exact length, since one byte too many or too few would shift the records that
// follow.
TEST(NrbfReaderTest, TakesMembersByNameInAnyOrderBesideMembersOfEveryOtherType) {
    std::vector<member_spec> members = record_members();
    // Reversed before the extras are added, so the ints now come before the arrays and a reader
    // going by position would fail.
    std::reverse(members.begin(), members.end());
    const auto raw = [](std::string_view name, std::uint8_t type, std::vector<std::uint8_t> v) {
        return member_spec{std::string(name), primitive_member, {type}, std::move(v)};
    };
    // Filler for the types that take eight bytes. Only the width matters, as the values are not
    // looked at.
    const std::vector<std::uint8_t> eight(8, 0x11);
    members.push_back(raw("flag", 1, {1}));
    members.push_back(raw("byte", 2, {0xFE}));
    // A char has no fixed width: its first byte tells how many follow, here three bytes in total.
    members.push_back(raw("euro", 3, {0xE2, 0x82, 0xAC}));
    // This type is stored as text with a length in front, not as a fixed number of bytes.
    members.push_back(raw("price", 5, stream_bytes().str("12.50").bytes()));
    members.push_back(raw("ratio", 6, eight));
    members.push_back(raw("short", 7, {1, 2}));
    members.push_back(raw("long", 9, eight));
    members.push_back(raw("sbyte", 10, {0x80}));
    members.push_back(raw("single", 11, {0, 0, 0x80, 0x3F}));
    members.push_back(raw("span", 12, eight));
    members.push_back(raw("when", 13, eight));
    members.push_back(raw("ushort", 14, {1, 2}));
    members.push_back(raw("uint", 15, {1, 2, 3, 4}));
    members.push_back(raw("ulong", 16, eight));
    // The string is given id 30 here, and the last element of cars refers back to it.
    members.push_back({"name", string_member, {}, stream_bytes().u8(6).i32(30).str("x").bytes()});
    members.push_back({"owner", object_member, {}, {10}});
    members.push_back(
        {"culture", system_class_member, stream_bytes().str("System.Foo").bytes(), {10}});
    // The object is only referenced here. Its record, id 31, follows after the arrays, so this is
    // another forward reference.
    members.push_back(
        {"garage", class_member, stream_bytes().str("Garage").i32(2).bytes(), reference(31)});
    // The 300 elements are made up of 200 nulls, one string, 98 nulls and one reference. The
    // library record in the middle fills no element; counting it would make the array end one
    // record early. The two runs also differ in the width of their count, one byte against four.
    members.push_back({"cars",
                       object_array_member,
                       {},
                       stream_bytes()
                           .u8(16)
                           .i32(32)
                           .i32(300)
                           .u8(13)
                           .u8(200)
                           .u8(12)
                           .i32(7)
                           .str("Other")
                           .u8(6)
                           .i32(33)
                           .str("car")
                           .u8(14)
                           .i32(98)
                           .u8(9)
                           .i32(30)
                           .bytes()});
    members.push_back({"tags",
                       string_array_member,
                       {},
                       stream_bytes().u8(17).i32(34).i32(2).u8(6).i32(35).str("a").u8(10).bytes()});
    members.push_back(
        {"speeds",
         primitive_array_member,
         {6},
         stream_bytes().u8(15).i32(36).i32(2).u8(6).append(eight).append(eight).bytes()});
    // The empty Garage class is appended to give the reference to 31 a target. A reference without
    // one is an error in itself.
    const std::vector<std::uint8_t> bytes = header()
                                                .append(typed_class(members).bytes())
                                                .append(record_arrays())
                                                .append(typed_class({}, 5, 31, "Garage").bytes())
                                                .u8(11)
                                                .bytes();
    EXPECT_EQ(decode_player_data(bytes), expected_record());
}

// Covers three variations at once: arrays written where the references would stand, a library
// record ahead of a member's value, and a class record without a library id.
TEST(NrbfReaderTest, ReadsArraysInPlaceAndASystemClassRecord) {
    std::vector<member_spec> members = record_members();
    const player_data data = expected_record();
    members[0].value = int_array(3, data._p);
    members[1].value =
        stream_bytes().u8(12).i32(9).str("Extra").append(int_array(4, data.lev)).bytes();
    // A one-dimensional BinaryArray of Int32 is the same array type.
    stream_bytes pd;
    // The fields after the id are the array kind, a rank of 1, a length of 4 and the element type.
    // Its four ints must be accepted just like those of the simpler array record.
    pd.u8(7).i32(5).u8(0).i32(1).i32(4).u8(primitive_member).u8(int32_type);
    for (const std::int32_t value : data.PD) {
        pd.i32(value);
    }
    members[2].value = pd.bytes();
    // record_arrays is left out on purpose, because ids 3, 4 and 5 are already used by the arrays
    // in place and would otherwise be declared twice.
    const std::vector<std::uint8_t> bytes =
        header().append(typed_class(members, 4).bytes()).u8(11).bytes();
    EXPECT_EQ(decode_player_data(bytes), data);
}

TEST(NrbfReaderTest, FindsTheRootByIdAndReusesEarlierMetadataWithClassWithId) {
    // A complete object of the right class, but with id 20 while the header names 1. Taking the
    // first match by class name instead of the root id would return this one.
    std::vector<member_spec> decoy = record_members();
    decoy[0].value = reference(10);
    decoy[1].value = reference(11);
    decoy[2].value = reference(12);
    stream_bytes b = header(1);
    b.append(int_array(10, {7, 8}));
    b.append(typed_class(decoy, 5, 20).bytes());
    b.append(int_array(11, {0})).append(int_array(12, {0}));
    // The record holds only the new id 1 and the id 20 whose names and types it borrows. Just the
    // values follow, in the order that object 20 declared.
    b.u8(1).i32(1).i32(20);
    // Arrays 10 and 12 are shared with the decoy, but lev points to 13. The result must be {9},
    // not the decoy's {0}.
    b.append(reference(10)).append(reference(13)).append(reference(12));
    // The ints become 0, -1, -2 and so on, against 100, 101, 102 in the decoy, so it is clear
    // which object was read.
    for (std::int32_t i = 0; i < 25; ++i) {
        b.i32(-i);
    }
    b.append(int_array(13, {9}));
    b.u8(11);
    player_data data;
    data._p = {7, 8};
    data.lev = {9};
    data.PD = {0};
    for (std::size_t i = 0; i < player_data_int_members.size(); ++i) {
        data.*player_data_int_members[i].field = -static_cast<std::int32_t>(i);
    }
    EXPECT_EQ(decode_player_data(b.bytes()), data);
}

// None of these arrays is part of the record, so the test passes if each is read to its exact end
// and then ignored.
TEST(NrbfReaderTest, ParsesMultiDimensionalJaggedAndOffsetBinaryArrays) {
    std::vector<member_spec> members = record_members();
    // Two dimensions of 2 and 3 give 2 * 3 = 6 elements, so six ints must be consumed.
    members.push_back({"grid",
                       object_member,
                       {},
                       stream_bytes()
                           .u8(7)
                           .i32(40)
                           .u8(2)
                           .i32(2)
                           .i32s({2, 3})
                           .u8(0)
                           .u8(8)
                           .i32s({1, 2, 3, 4, 5, 6})
                           .bytes()});
    // Each of the three elements is itself an array value: one in place, one null and one
    // reference to array 3, which the member _p uses as well.
    members.push_back({"rows",
                       object_member,
                       {},
                       stream_bytes()
                           .u8(7)
                           .i32(41)
                           .u8(1)
                           .i32(1)
                           .i32(3)
                           .u8(7)
                           .u8(8)
                           .append(int_array(42, {1}))
                           .u8(10)
                           .u8(9)
                           .i32(3)
                           .bytes()});
    // This kind has an extra lower bound, 5, after the length 2. If it were skipped, it would be
    // taken for the element type. Two elements of two bytes each follow.
    members.push_back({"based",
                       object_member,
                       {},
                       stream_bytes()
                           .u8(7)
                           .i32(43)
                           .u8(3)
                           .i32(1)
                           .i32(2)
                           .i32(5)
                           .u8(0)
                           .u8(7)
                           .u8s({1, 0, 2, 0})
                           .bytes()});
    // A million elements take only 20 bytes here, because one run of nulls fills them. The element
    // count therefore cannot be checked simply against the bytes that remain.
    members.push_back(
        {"nulls",
         object_member,
         {},
         stream_bytes().u8(7).i32(44).u8(0).i32(1).i32(1000000).u8(2).u8(14).i32(1000000).bytes()});
    EXPECT_EQ(decode_player_data(typed_stream(members)), expected_record());
}

// The message is a part of the expected error text, not all of it, so offsets that depend on the
// layout can be left out. The name only identifies the case in the test output.
struct bad_stream {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

// Indexes 0 to 2 are the arrays and 3 to 27 the ints, for example 3 is PD1 and 23 is t_C. A
// replaced array still has its old record at the end of the stream, now without a reference.
std::vector<std::uint8_t> with_member(std::size_t index, member_spec member) {
    std::vector<member_spec> members = record_members();
    members[index] = std::move(member);
    return typed_stream(members);
}

// All 28 real members stay intact, so the added one is the only possible cause of a failure.
std::vector<std::uint8_t> with_extra_member(member_spec member) {
    std::vector<member_spec> members = record_members();
    members.push_back(std::move(member));
    return typed_stream(members);
}

// Each array has one element, the next array, and the innermost holds a null. A depth of 3 gives
// ids 50, 51 and 52. The ids start high enough to stay clear of those used by the record.
std::vector<std::uint8_t> nested_arrays(int depth) {
    stream_bytes b;
    for (int i = 0; i < depth; ++i) {
        b.u8(16).i32(50 + i).i32(1);
    }
    b.u8(10);
    return b.bytes();
}

std::vector<bad_stream> bad_streams() {
    const std::vector<std::uint8_t> good = typed_stream(record_members());
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<std::uint8_t> not_header = good;
    // Turns the opening record into a library record while the rest of the stream stays valid.
    not_header[0] = 12;
    std::vector<member_spec> unnamed = record_members();
    // Index 23 is 3 arrays plus int number 20, which is t_C, the name the expected message
    // contains.
    unnamed.erase(unnamed.begin() + 23);
    std::vector<member_spec> doubled = record_members();
    doubled.push_back(int_member("q", 1));
    const auto wrong_class =
        header()
            .append(typed_class(record_members(), 5, 1, "Data_Utility+other").bytes())
            .append(record_arrays())
            .u8(11)
            .bytes();
    // Id 3 does exist, but it is the array for _p. This differs from the unknown root below, where
    // id 77 is declared nowhere.
    const auto root_array = header(3)
                                .append(typed_class(record_members()).bytes())
                                .append(record_arrays())
                                .u8(11)
                                .bytes();
    // The major version follows the tag byte and two four-byte ints, so the fault is at offset 1 +
    // 4 + 4 = 9.
    const auto version_two = stream_bytes().u8(0).i32s({1, -1, 2, 0}).u8(11).bytes();
    const auto unknown_root = header(77)
                                  .append(typed_class(record_members()).bytes())
                                  .append(record_arrays())
                                  .u8(11)
                                  .bytes();
    const auto duplicate_id = header()
                                  .append(typed_class(record_members()).bytes())
                                  .append(record_arrays())
                                  .append(int_array(4, {1}))
                                  .u8(11)
                                  .bytes();
    // Built without header(), so the library record is absent. The stream stops after the class,
    // as the fault comes before that.
    const auto unknown_library = stream_bytes()
                                     .u8(0)
                                     .i32s({1, -1, 1, 0})
                                     .append(typed_class(record_members()).bytes())
                                     .bytes();
    const auto unknown_metadata = header().u8(1).i32(1).i32(20).u8(11).bytes();
    // Each byte of a length carries seven bits, and the high bit says that another follows. Five
    // bytes are enough for 32 bits, so the fifth byte still asking for more is the fault.
    const auto long_varint =
        header().u8(6).i32(1).u8s({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).bytes();
    // The stream ends right after the count. The count has to be refused against what is left, not
    // used first to reserve room for two billion members.
    const auto huge_member_count =
        header().u8(5).i32(1).str("Data_Utility+playerData").i32(0x7FFFFFFF).bytes();
    const auto top_level_null = header().u8(10).u8(11).bytes();
    // Three dimensions of 65536 give 2^48 elements. In 32 bits that product wraps to 0, so a
    // careless multiplication would take this for an empty array.
    const auto overflow =
        header().u8(7).i32(1).u8(2).i32(3).i32s({0x10000, 0x10000, 0x10000}).u8(0).u8(8).bytes();
    // A message includes the offset where it is fixed by header(), such as 81 for the class
    // record, and otherwise stops at the word offset. The cases with an extra member cover faults
    // that are independent of the record's own fields: the object array with id 9 points back to
    // the root and closes a cycle, a run of 3 nulls meets an array of 2, and 100 nested arrays
    // exceed the 64 levels allowed.
    return {
        {"bytes after MessageEnd", trailing, "1 bytes follow the end of the stream"},
        {"no header", not_header, "must open with a SerializationHeader record"},
        {"version 2.0", version_two, "version 2.0 at offset 9"},
        {"missing member", typed_stream(unnamed), "member t_C at offset 81: is missing"},
        {"member twice", typed_stream(doubled), "member q at offset 81: is declared twice"},
        {"another class", wrong_class,
         "class \"Data_Utility+other\" at offset 81: is not Data_Utility+playerData"},
        {"root is an array", root_array, "root object 3 at offset"},
        {"unknown root", unknown_root, "RootId 77 at offset 1"},
        {"int member of type Int64",
         with_member(23, {"t_C", primitive_member, {9}, std::vector<std::uint8_t>(8, 0)}),
         "is not an int32"},
        {"array member null", with_member(1, array_member("lev", {10})), "member lev at offset"},
        {"array member is a string",
         with_member(1, array_member("lev", stream_bytes().u8(6).i32(9).str("1").bytes())),
         "a string, not an int32 array"},
        {"array member is an Int64 array",
         with_member(0, array_member("_p", stream_bytes()
                                               .u8(15)
                                               .i32(9)
                                               .i32(1)
                                               .u8(9)
                                               .append(std::vector<std::uint8_t>(8, 0))
                                               .bytes())),
         "array of primitive type 9, not an int32 array"},
        {"array member is two-dimensional",
         with_member(
             0,
             array_member(
                 "_p",
                 stream_bytes().u8(7).i32(9).u8(2).i32(2).i32s({1, 1}).u8(0).u8(8).i32(1).bytes())),
         "multi-dimensional"},
        {"array member is a primitive", with_member(0, array_member("_p", {8, 8, 1, 0, 0, 0})),
         "is a single value"},
        {"duplicate object id", duplicate_id, "ObjectId 4 at offset"},
        {"dangling reference", with_member(2, array_member("PD", reference(99))),
         "reference to object 99 at offset"},
        {"cycle through the root",
         with_extra_member({"self",
                            object_array_member,
                            {},
                            stream_bytes().u8(16).i32(9).i32(1).append(reference(1)).bytes()}),
         "takes part in a reference cycle"},
        {"unknown library", unknown_library, "LibraryId 2 at offset"},
        {"unknown metadata", unknown_metadata, "MetadataId 20 at offset"},
        {"six-byte string length", long_varint, "runs over more than 5 bytes"},
        {"member count huge", huge_member_count, "member count 2147483647 at offset"},
        {"null at the top level", top_level_null, "cannot stand at the top level"},
        {"null run in a class member", with_member(0, array_member("_p", {13, 3})),
         "a run of nulls can only fill array elements"},
        {"null run longer than its array",
         with_extra_member({"x",
                            object_array_member,
                            {},
                            stream_bytes().u8(16).i32(9).i32(2).u8(13).u8(3).bytes()}),
         "run of 3 nulls"},
        {"unknown record type", with_member(0, array_member("_p", {99})),
         "record type 99 (unknown)"},
        {"header as a value", with_member(0, array_member("_p", {0})),
         "cannot stand in place of a value"},
        {"unknown primitive type", with_member(3, {"PD1", primitive_member, {4}, {}}),
         "member primitive type 4"},
        {"string as a primitive", with_member(3, {"PD1", primitive_member, {18}, {}}),
         "does not name a value type"},
        {"unknown binary type", with_member(3, {"PD1", 8, {}, {}}), "member type 8"},
        {"bad UTF-8 char", with_extra_member({"c", primitive_member, {3}, {0xFF}}),
         "cannot open a UTF-8 char"},
        {"nesting too deep", with_extra_member({"deep", object_member, {}, nested_arrays(100)}),
         "nested deeper than 64 levels"},
        {"BinaryArray element count overflow", overflow, "makes the array hold more than"},
    };
}

TEST(NrbfReaderTest, RejectsMalformedStreamsNamingTheFault) {
    for (const bad_stream& bad : bad_streams()) {
        SCOPED_TRACE(bad.name);
        try {
            decode_player_data(bad.bytes);
            // Reached only if the stream was accepted. ADD_FAILURE does not leave the function, so
            // the remaining cases still run.
            ADD_FAILURE() << "decoded";
        } catch (const save_format_error& error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos)
                << error.what();
            // The offset may equal the size, since a stream that breaks off has its fault right at
            // the end.
            EXPECT_LE(error.offset(), bad.bytes.size());
        }
    }
}

// The counterpart to the case with 100 arrays: 60 stay under the limit of 64, with a few levels to
// spare for what encloses them, and the extra member must not affect the record.
TEST(NrbfReaderTest, NestingUpToTheLimitIsRead) {
    EXPECT_EQ(decode_player_data(with_extra_member({"deep", object_member, {}, nested_arrays(60)})),
              expected_record());
}

} // namespace
} // namespace velmaro
