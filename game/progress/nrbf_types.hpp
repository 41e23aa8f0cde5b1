/*
 * Names the one-byte codes and fixed header values of the save stream. The enumerators carry their
 * stored values, so code converts them with a plain cast to std::uint8_t, and renumbering one
 * changes the file format.
 */
#pragma once

#include <cstdint>
#include <string_view>

// The codes of the .NET binary serialization stream ([MS-NRBF]) that the save file uses.
namespace velmaro::nrbf {

enum class record_type : std::uint8_t {
    serialization_header = 0,
    class_with_id = 1,
    system_class_with_members = 2,
    class_with_members = 3,
    system_class_with_members_and_types = 4,
    class_with_members_and_types = 5,
    binary_object_string = 6,
    binary_array = 7,
    member_primitive_typed = 8,
    member_reference = 9,
    object_null = 10,
    message_end = 11,
    binary_library = 12,
    object_null_multiple_256 = 13,
    object_null_multiple = 14,
    array_single_primitive = 15,
    array_single_object = 16,
    array_single_string = 17,
};

// Code 4 is unused, so the values stay explicit. The save's arrays carry int32, code 8.
enum class primitive_type : std::uint8_t {
    boolean = 1,
    byte = 2,
    character = 3,
    decimal = 5,
    double_float = 6,
    int16 = 7,
    int32 = 8,
    int64 = 9,
    sbyte = 10,
    single_float = 11,
    time_span = 12,
    date_time = 13,
    uint16 = 14,
    uint32 = 15,
    uint64 = 16,
    null = 17,
    string = 18,
};

// The primitive and primitive_array kinds need a primitive_type code as well, which member_info
// keeps beside this one.
enum class binary_type : std::uint8_t {
    primitive = 0,
    string = 1,
    object = 2,
    system_class = 3,
    class_type = 4,
    object_array = 5,
    string_array = 6,
    primitive_array = 7,
};

// The offset kinds are the first three shapes with explicit lower bounds.
enum class binary_array_kind : std::uint8_t {
    single = 0,
    jagged = 1,
    rectangular = 2,
    single_offset = 3,
    jagged_offset = 4,
    rectangular_offset = 5,
};

// Ids are signed 32-bit values, so -1 is stored as four 0xFF bytes.
inline constexpr std::int32_t header_id = -1;
inline constexpr std::int32_t major_version = 1;
inline constexpr std::int32_t minor_version = 0;

// The tail that turns a library name into its display name (version 0.0.0.0, neutral culture,
// no public key).
inline constexpr std::string_view library_display_suffix =
    ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

} // namespace velmaro::nrbf
