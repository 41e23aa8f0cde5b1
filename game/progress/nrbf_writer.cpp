#include "game/progress/nrbf_writer.hpp"

#include "game/progress/nrbf_types.hpp"

#include <limits>
#include <stdexcept>

namespace velmaro {

namespace {

constexpr std::int32_t record_id = 1;
constexpr std::int32_t library_id = 2;
constexpr std::int32_t first_array_id = 3;
constexpr std::uint8_t varint_payload_mask = 0x7F;
constexpr std::uint8_t varint_more_flag = 0x80;
constexpr unsigned varint_bits_per_byte = 7;

class byte_writer {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }

    void record(nrbf::record_type type) { u8(static_cast<std::uint8_t>(type)); }

    void i32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (std::size_t i = 0; i < sizeof(bits); ++i) {
            u8(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }

    void string(std::string_view text) {
        auto length = static_cast<std::uint32_t>(checked_i32(text.size(), "string"));
        while (length > varint_payload_mask) {
            u8(static_cast<std::uint8_t>((length & varint_payload_mask) | varint_more_flag));
            length >>= varint_bits_per_byte;
        }
        u8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    static std::int32_t checked_i32(std::size_t size, std::string_view what) {
        if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::length_error(std::string(what) + " of " + std::to_string(size) +
                                    " entries is too long for a save stream");
        }
        return static_cast<std::int32_t>(size);
    }

    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

std::string library_display_name(std::string_view library_name) {
    return std::string(library_name) + std::string(nrbf::library_display_suffix);
}

std::vector<std::uint8_t> encode_player_data(const player_data& data,
                                             std::string_view library_name) {
    constexpr auto int32_code = static_cast<std::uint8_t>(nrbf::primitive_type::int32);
    byte_writer out;

    out.record(nrbf::record_type::serialization_header);
    out.i32(record_id);
    out.i32(nrbf::header_id);
    out.i32(nrbf::major_version);
    out.i32(nrbf::minor_version);

    out.record(nrbf::record_type::binary_library);
    out.i32(library_id);
    out.string(library_display_name(library_name));

    out.record(nrbf::record_type::class_with_members_and_types);
    out.i32(record_id);
    out.string(player_data_class_name);
    out.i32(static_cast<std::int32_t>(player_data_array_members.size() +
                                      player_data_int_members.size()));
    for (const auto& member : player_data_array_members) {
        out.string(member.name);
    }
    for (const auto& member : player_data_int_members) {
        out.string(member.name);
    }
    for (std::size_t i = 0; i < player_data_array_members.size(); ++i) {
        out.u8(static_cast<std::uint8_t>(nrbf::binary_type::primitive_array));
    }
    for (std::size_t i = 0; i < player_data_int_members.size(); ++i) {
        out.u8(static_cast<std::uint8_t>(nrbf::binary_type::primitive));
    }
    for (std::size_t i = 0; i < player_data_array_members.size() + player_data_int_members.size();
         ++i) {
        out.u8(int32_code);
    }
    out.i32(library_id);

    std::int32_t array_id = first_array_id;
    for (std::size_t i = 0; i < player_data_array_members.size(); ++i) {
        out.record(nrbf::record_type::member_reference);
        out.i32(array_id++);
    }
    for (const auto& member : player_data_int_members) {
        out.i32(data.*member.field);
    }

    array_id = first_array_id;
    for (const auto& member : player_data_array_members) {
        const std::vector<std::int32_t>& entries = data.*member.field;
        out.record(nrbf::record_type::array_single_primitive);
        out.i32(array_id++);
        out.i32(byte_writer::checked_i32(entries.size(), member.name));
        out.u8(int32_code);
        for (const std::int32_t entry : entries) {
            out.i32(entry);
        }
    }

    out.record(nrbf::record_type::message_end);
    return out.take();
}

} // namespace velmaro
