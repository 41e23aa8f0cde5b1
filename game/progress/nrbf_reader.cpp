/*
 * Parses a save stream record by record into maps of libraries, class layouts and objects, keyed
 * by id. After the header, read() takes top-level records until MessageEnd; read_object picks a
 * reader for the record's shape, and classes and record arrays fetch their values through
 * read_element, which calls read_object again for nested objects. A nested object lands in the
 * same map as the others, and its holder keeps just its id. References may point forward, so they
 * are checked once the stream has ended, before the walk that looks for cycles from the root.
 * Malformed input throws save_format_error, and no partial stream is returned.
 */
#include "game/progress/nrbf_reader.hpp"

#include "game/progress/nrbf_cursor.hpp"
#include "game/progress/save_format_error.hpp"

#include <array>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace velmaro::nrbf {

namespace {

// Deeper nesting than this is not something a save record holds; it only guards the stack.
constexpr int max_nesting_depth = 64;
// Bounds the product of a multi-dimensional array's lengths; a single length is already held to
// int32 by read_count.
constexpr std::uint64_t max_array_elements = std::numeric_limits<std::int32_t>::max();
// The highest code that has a name. It also sizes record_names, which is indexed by code, so the
// order of the names must follow the codes.
constexpr std::uint8_t last_record_type = 17;
constexpr std::uint8_t last_binary_type = 7;
constexpr std::uint8_t last_array_kind = 5;
// Lies inside the range up to last_primitive_code, so the upper bound alone would let it through.
constexpr std::uint8_t unused_primitive_code = 4;
constexpr std::uint8_t last_primitive_code = 18;

constexpr std::array<std::string_view, last_record_type + 1> record_names{
    "SerializationHeader",
    "ClassWithId",
    "SystemClassWithMembers",
    "ClassWithMembers",
    "SystemClassWithMembersAndTypes",
    "ClassWithMembersAndTypes",
    "BinaryObjectString",
    "BinaryArray",
    "MemberPrimitiveTyped",
    "MemberReference",
    "ObjectNull",
    "MessageEnd",
    "BinaryLibrary",
    "ObjectNullMultiple256",
    "ObjectNullMultiple",
    "ArraySinglePrimitive",
    "ArraySingleObject",
    "ArraySingleString",
};

// The code comes straight from the stream, so it is compared with the last known one before it
// indexes the table: 200 gives "record type 200 (unknown)".
std::string record_label(std::uint8_t code) {
    const std::string name = code <= last_record_type ? std::string(record_names[code]) : "unknown";
    return "record type " + std::to_string(code) + " (" + name + ")";
}

// True for the records that carry an id of their own and end up in the object map. Nulls,
// references and typed primitives are values without an id: read_element handles them itself, and
// read() refuses them at the top level. A byte that matches no enumerator is false too.
bool is_object_record(record_type type) {
    switch (type) {
    case record_type::class_with_id:
    case record_type::system_class_with_members:
    case record_type::class_with_members:
    case record_type::system_class_with_members_and_types:
    case record_type::class_with_members_and_types:
    case record_type::binary_object_string:
    case record_type::binary_array:
    case record_type::array_single_primitive:
    case record_type::array_single_object:
    case record_type::array_single_string:
        return true;
    default:
        return false;
    }
}

// The fixed size of a primitive value; none for Char (1 to 4 UTF-8 bytes) and Decimal (a
// string).
std::optional<std::size_t> fixed_primitive_size(primitive_type type) {
    switch (type) {
    case primitive_type::boolean:
    case primitive_type::byte:
    case primitive_type::sbyte:
        return 1;
    case primitive_type::int16:
    case primitive_type::uint16:
        return 2;
    case primitive_type::int32:
    case primitive_type::uint32:
    case primitive_type::single_float:
        return 4;
    case primitive_type::double_float:
    case primitive_type::int64:
    case primitive_type::uint64:
    case primitive_type::time_span:
    case primitive_type::date_time:
        return 8;
    default:
        return std::nullopt;
    }
}

// A lower bound for checking a count against the bytes left: a Char takes at least one byte, and a
// Decimal at least the length byte of its string.
std::size_t min_primitive_size(primitive_type type) {
    return fixed_primitive_size(type).value_or(1);
}

// Byte count of a UTF-8 sequence from its lead byte; none for a byte that cannot lead one.
std::optional<std::size_t> utf8_sequence_length(std::uint8_t lead) {
    // The gaps between the ranges are deliberate: 0x80 to 0xBF only continue a sequence, 0xC0 and
    // 0xC1 could only start an overlong form, and bytes above 0xF4 would pass U+10FFFF.
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return std::nullopt;
}

// Serves one stream: read() moves the result out, and the ids and references gathered on the way
// are not reset, so a second stream needs a new reader.
class stream_reader {
public:
    explicit stream_reader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    stream read();

private:
    // One member or array element; a run of nulls counts for several elements.
    struct element {
        value item;
        std::int64_t count = 1;
    };

    // Holds one nesting level for as long as it lives, so a return and an exception both give it
    // back. Levels 1 to 64 pass and the 65th throws; that happens before the increment, and a
    // constructor that throws runs no destructor, so the count stays right.
    class depth_guard {
    public:
        depth_guard(int& depth, std::size_t offset) : depth_(depth) {
            if (depth_ >= max_nesting_depth) {
                throw save_format_error("record", offset,
                                        "nested deeper than " + std::to_string(max_nesting_depth) +
                                            " levels");
            }
            ++depth_;
        }
        ~depth_guard() { --depth_; }
        depth_guard(const depth_guard&) = delete;
        depth_guard& operator=(const depth_guard&) = delete;

    private:
        int& depth_;
    };

    void read_header();
    void read_library();
    std::int32_t read_object(record_type type, std::size_t start);
    std::int32_t read_class(record_type type, std::size_t start);
    std::int32_t read_class_layout(record_type type);
    std::int32_t read_string_object(std::size_t start);
    std::int32_t read_array_single_primitive(std::size_t start);
    std::int32_t read_array_single_records(std::size_t start);
    std::int32_t read_binary_array(std::size_t start);
    element read_element(bool in_array);
    void read_elements(record_array& array);
    void read_primitive_values(primitive_array& array);
    primitive_value read_primitive(primitive_type type, std::string_view field);
    primitive_type read_primitive_type(std::string_view field);
    binary_type read_binary_type(std::string_view field);
    void read_type_info(member_info& info);
    std::int32_t read_new_id(std::string_view field);
    void check_references() const;
    void check_no_cycle_from_root() const;

    byte_cursor in_;
    stream out_;
    // An id enters here when its record begins but enters out_.objects only when the record is
    // complete. That is how a nested record that reuses the id of the object around it is caught.
    std::set<std::int32_t> ids_;
    std::vector<std::pair<std::int32_t, std::size_t>> references_; // id, offset of the IdRef
    int depth_ = 0;
};

stream stream_reader::read() {
    read_header();
    for (;;) {
        const std::size_t start = in_.offset();
        const std::uint8_t code = in_.read_u8("record type");
        const auto type = static_cast<record_type>(code);
        if (type == record_type::message_end) {
            break;
        }
        // Only libraries and records with an id may stand here; a value such as a null or a
        // reference needs a class member or an array element to belong to.
        if (type == record_type::binary_library) {
            read_library();
        } else if (is_object_record(type)) {
            read_object(type, start);
        } else {
            throw save_format_error(record_label(code), start,
                                    "cannot stand at the top level of the stream");
        }
    }
    if (in_.remaining() != 0) {
        // The MessageEnd record is a single byte that has just been read, so its offset is one
        // back.
        throw save_format_error("MessageEnd", in_.offset() - 1,
                                std::to_string(in_.remaining()) +
                                    " bytes follow the end of the stream");
    }
    // The order matters: the cycle walk looks up each referenced id with at(), which would throw
    // std::out_of_range instead of a save_format_error for an id that has no record.
    check_references();
    check_no_cycle_from_root();
    return std::move(out_);
}

void stream_reader::read_header() {
    const std::uint8_t code = in_.read_u8("record type");
    if (static_cast<record_type>(code) != record_type::serialization_header) {
        throw save_format_error(record_label(code), 0,
                                "the stream must open with a SerializationHeader record");
    }
    // Kept unchecked for now, since the root's own record comes later in the stream;
    // check_no_cycle_from_root tests it at the end.
    out_.root_id = in_.read_i32("RootId");
    in_.read_i32("HeaderId");
    const std::size_t version_offset = in_.offset();
    const std::int32_t major = in_.read_i32("MajorVersion");
    const std::int32_t minor = in_.read_i32("MinorVersion");
    if (major != major_version || minor != minor_version) {
        throw save_format_error("version " + std::to_string(major) + "." + std::to_string(minor),
                                version_offset, "only version 1.0 is known");
    }
}

void stream_reader::read_library() {
    const std::size_t id_offset = in_.offset();
    const std::int32_t id = in_.read_i32("LibraryId");
    std::string name = in_.read_string("LibraryName");
    // Library ids are compared with one another only, not with the object ids in ids_. emplace
    // leaves an existing entry alone and reports false, which is how a repeat is noticed.
    if (!out_.libraries.emplace(id, std::move(name)).second) {
        throw save_format_error("LibraryId " + std::to_string(id), id_offset, "is declared twice");
    }
}

std::int32_t stream_reader::read_new_id(std::string_view field) {
    const std::size_t offset = in_.offset();
    const std::int32_t id = in_.read_i32(field);
    if (!ids_.insert(id).second) {
        throw save_format_error(std::string(field) + " " + std::to_string(id), offset,
                                "is already taken by an earlier record");
    }
    return id;
}

std::int32_t stream_reader::read_object(record_type type, std::size_t start) {
    // Classes and arrays reach their nested objects through read_element, which comes back here,
    // so this one guard bounds the whole recursion.
    const depth_guard guard(depth_, start);
    switch (type) {
    case record_type::binary_object_string:
        return read_string_object(start);
    case record_type::binary_array:
        return read_binary_array(start);
    case record_type::array_single_primitive:
        return read_array_single_primitive(start);
    case record_type::array_single_object:
    case record_type::array_single_string:
        return read_array_single_records(start);
    // What remains are the class records, because both callers test is_object_record first.
    default:
        return read_class(type, start);
    }
}

std::int32_t stream_reader::read_class_layout(record_type type) {
    const std::int32_t id = read_new_id("ObjectId");
    class_layout layout;
    layout.name = in_.read_string("class name");
    // Every member name takes at least its length byte.
    const std::int32_t count = in_.read_count("member count", 1);
    layout.members.resize(static_cast<std::size_t>(count));
    for (member_info& member : layout.members) {
        member.name = in_.read_string("member name");
    }
    layout.has_types = type == record_type::class_with_members_and_types ||
                       type == record_type::system_class_with_members_and_types;
    // The stream holds the type bytes of all members first and their extra details after them, so
    // the two loops cannot be merged. For a primitive, a string and a system class that is three
    // type bytes, then one primitive code, nothing for the string, and a class name.
    if (layout.has_types) {
        for (member_info& member : layout.members) {
            member.type = read_binary_type("member type");
        }
        for (member_info& member : layout.members) {
            read_type_info(member);
        }
    }
    // The two system class records carry no library id; reading one for them would swallow the
    // first bytes of their member values.
    if (type == record_type::class_with_members_and_types ||
        type == record_type::class_with_members) {
        const std::size_t library_offset = in_.offset();
        const std::int32_t library = in_.read_i32("LibraryId");
        if (!out_.libraries.contains(library)) {
            throw save_format_error("LibraryId " + std::to_string(library), library_offset,
                                    "names no BinaryLibrary record before it");
        }
    }
    // Stored before any member value is read, so an object nested in this one can already name
    // this layout through its MetadataId.
    out_.layouts.emplace(id, std::move(layout));
    return id;
}

std::int32_t stream_reader::read_class(record_type type, std::size_t start) {
    std::int32_t id = 0;
    std::int32_t layout_id = 0;
    // This record borrows the layout of an earlier class record and carries only its own id.
    // MetadataId must name the record that spelled the layout out: an object made here adds no
    // layout, so its id cannot be used as one.
    if (type == record_type::class_with_id) {
        id = read_new_id("ObjectId");
        const std::size_t metadata_offset = in_.offset();
        layout_id = in_.read_i32("MetadataId");
        if (!out_.layouts.contains(layout_id)) {
            throw save_format_error("MetadataId " + std::to_string(layout_id), metadata_offset,
                                    "names no earlier class record");
        }
    } else {
        id = read_class_layout(type);
        layout_id = id;
    }
    // Map nodes stay put while nested records add layouts, so this reference holds.
    const class_layout& layout = out_.layouts.at(layout_id);
    class_object instance{layout_id, {}};
    for (const member_info& member : layout.members) {
        // A member known to be primitive is stored as its bare value, with no record type byte
        // before it. Without type information, or for any other type, the value arrives as a
        // record of its own.
        if (layout.has_types && member.type == binary_type::primitive) {
            const std::size_t offset = in_.offset();
            instance.members.push_back({read_primitive(member.primitive, member.name), offset});
        } else {
            instance.members.push_back(read_element(false).item);
        }
    }
    // Nested objects are already in the map by now, since the members are read first. The id
    // cannot collide, because read_new_id refused duplicates.
    out_.objects.emplace(id, object{start, std::move(instance)});
    return id;
}

std::int32_t stream_reader::read_string_object(std::size_t start) {
    const std::int32_t id = read_new_id("ObjectId");
    out_.objects.emplace(id, object{start, string_object{in_.read_string("string value")}});
    return id;
}

std::int32_t stream_reader::read_array_single_primitive(std::size_t start) {
    const std::int32_t id = read_new_id("ObjectId");
    const std::size_t length_offset = in_.offset();
    primitive_array array;
    // The length precedes the element type, so its size in bytes cannot be judged yet and 0 turns
    // that check off. The require_items call below makes up for it: 1000 int32 elements need 4000
    // bytes, and the test must pass before read_primitive_values allocates.
    array.length = in_.read_count("array length", 0);
    array.element_type = read_primitive_type("array element type");
    in_.require_items("array length", length_offset, static_cast<std::uint64_t>(array.length),
                      min_primitive_size(array.element_type));
    read_primitive_values(array);
    out_.objects.emplace(id, object{start, std::move(array)});
    return id;
}

std::int32_t stream_reader::read_array_single_records(std::size_t start) {
    const std::int32_t id = read_new_id("ObjectId");
    record_array array;
    // No minimum size per element applies, because one short record can stand for a long run of
    // nulls. The length allocates nothing either: read_elements stores only what is not null.
    array.length = in_.read_count("array length", 0);
    read_elements(array);
    out_.objects.emplace(id, object{start, std::move(array)});
    return id;
}

std::int32_t stream_reader::read_binary_array(std::size_t start) {
    const std::int32_t id = read_new_id("ObjectId");
    const std::size_t kind_offset = in_.offset();
    const std::uint8_t kind_code = in_.read_u8("array kind");
    if (kind_code > last_array_kind) {
        throw save_format_error("array kind " + std::to_string(kind_code), kind_offset,
                                "is not a known kind");
    }
    const auto kind = static_cast<binary_array_kind>(kind_code);
    const bool has_lower_bounds = kind == binary_array_kind::single_offset ||
                                  kind == binary_array_kind::jagged_offset ||
                                  kind == binary_array_kind::rectangular_offset;
    const std::size_t rank_offset = in_.offset();
    // Each dimension has at least its own int32 length in the stream, so a rank whose lengths
    // cannot fit is refused before the loop starts.
    const std::int32_t rank = in_.read_count("rank", sizeof(std::int32_t));
    if (rank == 0) {
        throw save_format_error("rank 0", rank_offset, "an array has at least one dimension");
    }
    std::uint64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
        const std::size_t length_offset = in_.offset();
        const auto length = static_cast<std::uint64_t>(in_.read_count("array length", 0));
        // Testing by division keeps the product from overflowing: for 65536 x 65536 the second
        // length is compared with 2147483647 / 65536 = 32767 and refused. A length of 0 must skip
        // the division; it makes the total 0, and later lengths then pass.
        if (length != 0 && total > max_array_elements / length) {
            throw save_format_error("array length " + std::to_string(length), length_offset,
                                    "makes the array hold more than " +
                                        std::to_string(max_array_elements) + " elements");
        }
        total *= length;
    }
    if (has_lower_bounds) {
        // Read only to move past them to the item type; the bounds themselves are not kept.
        for (std::int32_t i = 0; i < rank; ++i) {
            in_.read_i32("lower bound");
        }
    }
    member_info item;
    item.type = read_binary_type("array item type");
    read_type_info(item);
    if (item.type == binary_type::primitive) {
        primitive_array array;
        array.element_type = item.primitive;
        // Set only for a plain array of rank 1: a jagged, rectangular or offset kind clears it
        // even when its elements form a single run.
        array.single_dimension = kind == binary_array_kind::single && rank == 1;
        array.length = static_cast<std::int64_t>(total);
        // Must precede read_primitive_values, which sizes its vector from this total.
        in_.require_items("array of elements", start, total, min_primitive_size(item.primitive));
        read_primitive_values(array);
        out_.objects.emplace(id, object{start, std::move(array)});
    } else {
        record_array array;
        array.length = static_cast<std::int64_t>(total);
        read_elements(array);
        out_.objects.emplace(id, object{start, std::move(array)});
    }
    return id;
}

void stream_reader::read_primitive_values(primitive_array& array) {
    // Only int32 elements are kept. Both callers have checked that four bytes per element are
    // left, so this resize is bounded by the size of the stream.
    if (array.element_type == primitive_type::int32) {
        array.int32_values.resize(static_cast<std::size_t>(array.length));
        for (std::int32_t& entry : array.int32_values) {
            entry = in_.read_i32("array element");
        }
        return;
    }
    // Other element types are read just to validate them and move the cursor to the next record;
    // int32_values stays empty.
    for (std::int64_t i = 0; i < array.length; ++i) {
        read_primitive(array.element_type, "array element");
    }
}

// Builds a sparse list of index and value. An array of 5 stored as a value, a run of 3 nulls and a
// value yields entries at 0 and 4; an index without an entry is null.
void stream_reader::read_elements(record_array& array) {
    for (std::int64_t index = 0; index < array.length;) {
        element next = read_element(true);
        // Compared before index moves: a longer run would carry the index past the end and hide
        // that the stream is malformed.
        if (next.count > array.length - index) {
            throw save_format_error("run of " + std::to_string(next.count) + " nulls",
                                    next.item.offset,
                                    "is longer than the " + std::to_string(array.length - index) +
                                        " elements left in the array");
        }
        if (!std::holds_alternative<null_value>(next.item.content)) {
            array.elements.emplace_back(index, next.item);
        }
        // A run may give a count of 0. The index then stands still, but the record's bytes are
        // used up, so the loop still ends, at the latest when the stream runs out.
        index += next.count;
    }
}

stream_reader::element stream_reader::read_element(bool in_array) {
    for (;;) {
        const std::size_t start = in_.offset();
        const std::uint8_t code = in_.read_u8("record type");
        const auto type = static_cast<record_type>(code);
        switch (type) {
        case record_type::binary_library:
            read_library();
            // A library declaration may come before the value but is not one, so this goes round
            // the outer loop for the next record.
            continue;
        case record_type::object_null:
            return {{null_value{}, start}};
        case record_type::object_null_multiple_256:
        case record_type::object_null_multiple:
            if (!in_array) {
                throw save_format_error(record_label(code), start,
                                        "a run of nulls can only fill array elements");
            }
            // The two runs differ in the width of their count: one byte, so at most 255 nulls, or
            // a full int32 that must not be negative.
            if (type == record_type::object_null_multiple_256) {
                return {{null_value{}, start}, in_.read_u8("null count")};
            }
            return {{null_value{}, start}, in_.read_count("null count", 0)};
        case record_type::member_primitive_typed: {
            const primitive_type primitive = read_primitive_type("primitive type");
            return {{read_primitive(primitive, "primitive value"), start}};
        }
        case record_type::member_reference: {
            const std::size_t id_offset = in_.offset();
            const std::int32_t id = in_.read_i32("IdRef");
            // The id may belong to a record further on, so it is only noted here; check_references
            // looks it up after MessageEnd.
            references_.emplace_back(id, id_offset);
            return {{object_ref{id}, start}};
        }
        default:
            if (is_object_record(type)) {
                // An object written in place becomes the same object_ref as a MemberReference, so
                // later code need not tell them apart. It is not added to references_, because its
                // record has just been stored.
                return {{object_ref{read_object(type, start)}, start}};
            }
            throw save_format_error(record_label(code), start, "cannot stand in place of a value");
        }
    }
}

primitive_value stream_reader::read_primitive(primitive_type type, std::string_view field) {
    // Every type is returned, but a value is filled in only for int32; the others are read to keep
    // the cursor in step.
    primitive_value result{type, 0};
    if (type == primitive_type::int32) {
        result.int32_value = in_.read_i32(field);
    } else if (const auto size = fixed_primitive_size(type)) {
        in_.skip(*size, field);
    } else if (type == primitive_type::decimal) {
        in_.read_string(field);
    } else {
        // Only Char gets this far, since read_primitive_type lets neither null nor string through.
        // Its size depends on the first byte: 0xE2 opens a sequence of three, so two more bytes
        // are skipped.
        const std::size_t offset = in_.offset();
        const std::uint8_t lead = in_.read_u8(field);
        const auto length = utf8_sequence_length(lead);
        if (!length) {
            throw save_format_error(std::string(field), offset,
                                    "byte " + std::to_string(lead) + " cannot open a UTF-8 char");
        }
        in_.skip(*length - 1, field);
    }
    return result;
}

primitive_type stream_reader::read_primitive_type(std::string_view field) {
    const std::size_t offset = in_.offset();
    const std::uint8_t code = in_.read_u8(field);
    const auto type = static_cast<primitive_type>(code);
    if (code == 0 || code == unused_primitive_code || code > last_primitive_code) {
        throw save_format_error(std::string(field) + " " + std::to_string(code), offset,
                                "is not a known primitive type");
    }
    // These two lie within the known range, but neither has a bare value that read_primitive could
    // read.
    if (type == primitive_type::null || type == primitive_type::string) {
        throw save_format_error(std::string(field) + " " + std::to_string(code), offset,
                                "does not name a value type");
    }
    return type;
}

binary_type stream_reader::read_binary_type(std::string_view field) {
    const std::size_t offset = in_.offset();
    const std::uint8_t code = in_.read_u8(field);
    // Checked before the cast, so read_type_info can treat its default branch as the known types
    // that have no extra details.
    if (code > last_binary_type) {
        throw save_format_error(std::string(field) + " " + std::to_string(code), offset,
                                "is not a known binary type");
    }
    return static_cast<binary_type>(code);
}

void stream_reader::read_type_info(member_info& info) {
    switch (info.type) {
    case binary_type::primitive:
    case binary_type::primitive_array:
        info.primitive = read_primitive_type("member primitive type");
        break;
    case binary_type::system_class:
        // The name is not kept, but it must be read: otherwise the next member's details would
        // start in the middle of this one's.
        in_.read_string("member class name");
        break;
    case binary_type::class_type:
        in_.read_string("member class name");
        in_.read_i32("member LibraryId");
        break;
    default:
        break;
    }
}

void stream_reader::check_references() const {
    for (const auto& [id, offset] : references_) {
        // Runs on the finished map, so a reference to a later record is as good as one to an
        // earlier record. The error points at the IdRef itself, not at the object that holds it.
        if (!out_.objects.contains(id)) {
            throw save_format_error("reference to object " + std::to_string(id), offset,
                                    "no record of the stream has that id");
        }
    }
}

// Lists the edges of the object graph, nested objects included, as these are held by id too.
// Strings and primitive arrays give an empty list and end a path of the walk.
std::vector<std::int32_t> referenced_ids(const object& item) {
    std::vector<std::int32_t> ids;
    const auto add = [&ids](const value& entry) {
        if (const auto* ref = std::get_if<object_ref>(&entry.content)) {
            ids.push_back(ref->id);
        }
    };
    if (const auto* instance = std::get_if<class_object>(&item.body)) {
        for (const value& member : instance->members) {
            add(member);
        }
    } else if (const auto* array = std::get_if<record_array>(&item.body)) {
        for (const auto& [index, entry] : array->elements) {
            add(entry);
        }
    }
    return ids;
}

// Depth-first walk without recursion: a cycle is an edge back to an object still on the path.
void stream_reader::check_no_cycle_from_root() const {
    if (!out_.objects.contains(out_.root_id)) {
        // RootId sits at offset 1, right after the header's record type byte.
        throw save_format_error("RootId " + std::to_string(out_.root_id), 1,
                                "no record of the stream has that id");
    }
    struct frame {
        std::int32_t id;
        std::vector<std::int32_t> next;
        // Index of the next child to visit, so the walk resumes where it stopped once the child
        // above it on the path is finished.
        std::size_t position = 0;
    };
    // Holds the same ids as path, for quick lookup, while done holds objects whose children have
    // all been walked. An id moves from the first to the second when its frame is popped.
    std::set<std::int32_t> on_path;
    std::set<std::int32_t> done;
    std::vector<frame> path;
    path.push_back({out_.root_id, referenced_ids(out_.objects.at(out_.root_id))});
    on_path.insert(out_.root_id);
    while (!path.empty()) {
        frame& top = path.back();
        if (top.position == top.next.size()) {
            on_path.erase(top.id);
            done.insert(top.id);
            path.pop_back();
            continue;
        }
        // Copied out and stepped on before the push below, which may reallocate path and leave top
        // dangling.
        const std::int32_t child = top.next[top.position++];
        // Being reached twice is fine; being reached from below itself is not. With 1 to 2 and 2
        // to 1 the walk throws, while 1 to 2, 1 to 3, 2 to 4 and 3 to 4 passes, and 4 is walked
        // once. Objects the root does not reach are not examined.
        if (on_path.contains(child)) {
            throw save_format_error("object " + std::to_string(child),
                                    out_.objects.at(child).offset,
                                    "takes part in a reference cycle");
        }
        if (!done.contains(child)) {
            on_path.insert(child);
            path.push_back({child, referenced_ids(out_.objects.at(child))});
        }
    }
}

} // namespace

// An empty span is not an empty stream: it throws when the header's record type is read.
stream read_stream(std::span<const std::uint8_t> bytes) {
    return stream_reader(bytes).read();
}

} // namespace velmaro::nrbf
