#pragma once

#include "game/progress/nrbf_types.hpp"
#include "game/progress/player_data.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The save stream of the one record the game writes, as fixed blocks of bytes between the few
// parts that vary (the library name, the int32 values, the arrays): the encoder copies the
// blocks and the decoder's fast path compares them, so both know a single layout.
namespace velmaro::save_record_layout {

inline constexpr std::int32_t record_id = 1;
inline constexpr std::int32_t library_id = 2;
inline constexpr std::int32_t first_array_id = 3;
inline constexpr std::size_t member_count =
    player_data_array_members.size() + player_data_int_members.size();
inline constexpr std::size_t max_varint_bytes = 5;
inline constexpr std::uint8_t varint_payload_mask = 0x7F;
inline constexpr std::uint8_t varint_more_flag = 0x80;
inline constexpr unsigned varint_bits_per_byte = 7;
inline constexpr auto int32_code = static_cast<std::uint8_t>(nrbf::primitive_type::int32);

// Little-endian fields onto any sink with a u8(byte) member: a counter, a fixed block, a buffer.
template <class Out> constexpr void put_i32(Out& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < sizeof(bits); ++i) {
        out.u8(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

template <class Out> constexpr void put_varint(Out& out, std::uint32_t value) {
    while (value > varint_payload_mask) {
        out.u8(static_cast<std::uint8_t>((value & varint_payload_mask) | varint_more_flag));
        value >>= varint_bits_per_byte;
    }
    out.u8(static_cast<std::uint8_t>(value));
}

template <class Out> constexpr void put_text(Out& out, std::string_view text) {
    for (const char c : text) {
        out.u8(static_cast<std::uint8_t>(c));
    }
}

template <class Out> constexpr void put_string(Out& out, std::string_view text) {
    put_varint(out, static_cast<std::uint32_t>(text.size()));
    put_text(out, text);
}

template <class Out> constexpr void put_record(Out& out, nrbf::record_type type) {
    out.u8(static_cast<std::uint8_t>(type));
}

// The header and the start of the BinaryLibrary record, up to its name.
template <class Out> constexpr void put_opening(Out& out) {
    put_record(out, nrbf::record_type::serialization_header);
    put_i32(out, record_id);
    put_i32(out, nrbf::header_id);
    put_i32(out, nrbf::major_version);
    put_i32(out, nrbf::minor_version);
    put_record(out, nrbf::record_type::binary_library);
    put_i32(out, library_id);
}

// The class record from its type to the references to the three arrays: what stands between
// the library name and the int32 values.
template <class Out> constexpr void put_class_record(Out& out) {
    put_record(out, nrbf::record_type::class_with_members_and_types);
    put_i32(out, record_id);
    put_string(out, player_data_class_name);
    put_i32(out, static_cast<std::int32_t>(member_count));
    for (const auto& member : player_data_array_members) {
        put_string(out, member.name);
    }
    for (const auto& member : player_data_int_members) {
        put_string(out, member.name);
    }
    for (std::size_t i = 0; i < player_data_array_members.size(); ++i) {
        out.u8(static_cast<std::uint8_t>(nrbf::binary_type::primitive_array));
    }
    for (std::size_t i = 0; i < player_data_int_members.size(); ++i) {
        out.u8(static_cast<std::uint8_t>(nrbf::binary_type::primitive));
    }
    for (std::size_t i = 0; i < member_count; ++i) {
        out.u8(int32_code);
    }
    put_i32(out, library_id);
    for (std::size_t i = 0; i < player_data_array_members.size(); ++i) {
        put_record(out, nrbf::record_type::member_reference);
        put_i32(out, first_array_id + static_cast<std::int32_t>(i));
    }
}

struct byte_counter {
    std::size_t size = 0;
    constexpr void u8(std::uint8_t) { ++size; }
};

template <std::size_t N> struct byte_block {
    std::array<std::uint8_t, N> bytes{};
    std::size_t size = 0;
    constexpr void u8(std::uint8_t b) { bytes[size++] = b; }
};

// The bytes a writer puts out, as a block of exactly their size; put is a lambda without
// captures, so it can run once to count them and once to fill the block.
template <class Put> constexpr auto make_block(Put put) {
    constexpr std::size_t size = [] {
        byte_counter c;
        Put{}(c);
        return c.size;
    }();
    byte_block<size> b;
    put(b);
    return b.bytes;
}

inline constexpr auto opening = make_block([](auto& out) { put_opening(out); });
inline constexpr auto class_record = make_block([](auto& out) { put_class_record(out); });

// An array record's fixed bytes around its entries: type, id, length, element type.
inline constexpr std::size_t array_header_bytes = 1 + 2 * sizeof(std::int32_t) + 1;

} // namespace velmaro::save_record_layout
