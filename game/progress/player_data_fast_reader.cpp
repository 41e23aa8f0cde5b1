/*
 * Matches the bytes against the one layout encode_player_data writes and fills the record on the
 * way. shape_reader keeps a single cursor; each step consumes its piece and returns true, or
 * returns false, and read_exact_player_data then gives up with nullopt. The steps have to run in
 * stream order. A failed step may already have moved the cursor, so a reader is not reused after a
 * failure.
 */
#include "game/progress/player_data_fast_reader.hpp"

#include "game/progress/save_record_layout.hpp"

#include <algorithm>
#include <cstring>

namespace velmaro {

namespace {

namespace layout = save_record_layout;

// Reads forward while the bytes keep to the expected shape; the first step off it fails.
class shape_reader {
public:
    explicit shape_reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool at_end() const { return offset_ == bytes_.size(); }

    template <std::size_t N> bool block(const std::array<std::uint8_t, N>& expected) {
        // The length is tested first, so memcmp never reads past the end.
        if (left() < N || std::memcmp(bytes_.data() + offset_, expected.data(), N) != 0) {
            return false;
        }
        offset_ += N;
        return true;
    }

    bool u8(std::uint8_t expected) {
        if (left() < 1 || bytes_[offset_] != expected) {
            return false;
        }
        ++offset_;
        return true;
    }

    // Builds the value from its lowest byte up, whatever the host's byte order: 2C 01 00 00 gives
    // 44 + 256 = 300. On failure value is left untouched.
    bool i32(std::int32_t& value) {
        if (left() < sizeof(std::int32_t)) {
            return false;
        }
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < sizeof(bits); ++i) {
            bits |= static_cast<std::uint32_t>(bytes_[offset_ + i]) << (8 * i);
        }
        offset_ += sizeof(bits);
        value = static_cast<std::int32_t>(bits);
        return true;
    }

    // A mismatch still consumes the four bytes.
    bool i32_equal_to(std::int32_t expected) {
        std::int32_t value = 0;
        return i32(value) && value == expected;
    }

    // A length-prefixed string whose text does not matter.
    bool skip_string() {
        // The length comes in groups of seven bits, lowest first: AC 02 gives 44 + (2 << 7) = 300.
        // The 64-bit total keeps high bits that a 32-bit one would drop, so an oversized length
        // still fails the check below.
        std::uint64_t length = 0;
        for (std::size_t i = 0;; ++i) {
            if (i == layout::max_varint_bytes || left() < 1) {
                return false;
            }
            const std::uint8_t byte = bytes_[offset_++];
            length |= static_cast<std::uint64_t>(byte & layout::varint_payload_mask)
                      << (layout::varint_bits_per_byte * i);
            if ((byte & layout::varint_more_flag) == 0) {
                break;
            }
        }
        // Comparing before advancing keeps offset_ within the span; a length of zero passes.
        if (length > left()) {
            return false;
        }
        offset_ += static_cast<std::size_t>(length);
        return true;
    }

    bool int32_array(std::int32_t id, std::vector<std::int32_t>& entries) {
        std::int32_t length = 0;
        // The sign is tested before the cast to size_t, where a negative length would turn huge.
        // Dividing left() instead of multiplying length avoids overflow and bounds the resize by
        // the bytes present: length 6 with 23 bytes left fails, as 23 / 4 is 5.
        if (!u8(static_cast<std::uint8_t>(nrbf::record_type::array_single_primitive)) ||
            !i32_equal_to(id) || !i32(length) || length < 0 || !u8(layout::int32_code) ||
            static_cast<std::size_t>(length) > left() / sizeof(std::int32_t)) {
            return false;
        }
        entries.resize(static_cast<std::size_t>(length));
        for (std::int32_t& entry : entries) {
            // The result can be ignored because the length check has already ensured enough bytes.
            i32(entry);
        }
        return true;
    }

private:
    // Cannot wrap, since each step checks the remaining bytes before it moves offset_.
    std::size_t left() const { return bytes_.size() - offset_; }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace

std::optional<player_data> read_exact_player_data(std::span<const std::uint8_t> bytes) {
    shape_reader in(bytes);
    if (!in.block(layout::opening) || !in.skip_string() || !in.block(layout::class_record)) {
        return std::nullopt;
    }
    player_data data;
    for (const auto& member : player_data_int_members) {
        if (!in.i32(data.*member.field)) {
            return std::nullopt;
        }
    }
    std::int32_t id = layout::first_array_id;
    for (const auto& member : player_data_array_members) {
        if (!in.int32_array(id++, data.*member.field)) {
            return std::nullopt;
        }
    }
    // Bytes after the end mark also count as a different shape.
    if (!in.u8(static_cast<std::uint8_t>(nrbf::record_type::message_end)) || !in.at_end()) {
        return std::nullopt;
    }
    return data;
}

} // namespace velmaro
