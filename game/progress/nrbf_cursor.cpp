/*
 * Reads fields by checking the bytes left before it moves the offset, so a field that does not fit
 * throws before a byte outside the span is touched. Strings and counts are built on the fixed-size
 * reads, and require_items then compares the size they claim with what is left.
 */
#include "game/progress/nrbf_cursor.hpp"

#include "game/progress/save_format_error.hpp"

#include <limits>

namespace velmaro::nrbf {

namespace {

constexpr int max_varint_bytes = 5;
constexpr std::uint8_t varint_payload_mask = 0x7F;
constexpr std::uint8_t varint_more_flag = 0x80;
constexpr int varint_bits_per_byte = 7;

} // namespace

void byte_cursor::require(std::size_t count, std::string_view field) const {
    if (count > remaining()) {
        throw save_format_error(std::string(field), offset_,
                                "needs " + std::to_string(count) + " bytes, only " +
                                    std::to_string(remaining()) + " left");
    }
}

void byte_cursor::require_items(std::string_view field, std::size_t field_offset,
                                std::uint64_t count, std::size_t min_bytes_each) const {
    const std::uint64_t left = remaining();
    // Dividing avoids the overflow a product could have: with 10 bytes left and 4 per item, 2
    // items pass and 3 fail. A size of 0 turns the check off, for callers that do not know the
    // item size yet.
    if (min_bytes_each != 0 && count > left / min_bytes_each) {
        throw save_format_error(std::string(field) + " " + std::to_string(count), field_offset,
                                "needs at least " + std::to_string(count * min_bytes_each) +
                                    " bytes, more than the " + std::to_string(left) +
                                    " bytes left");
    }
}

std::uint8_t byte_cursor::read_u8(std::string_view field) {
    require(1, field);
    return bytes_[offset_++];
}

std::int32_t byte_cursor::read_i32(std::string_view field) {
    constexpr std::size_t size = sizeof(std::int32_t);
    require(size, field);
    std::uint32_t bits = 0;
    // Lowest byte first, whatever the byte order of the machine: 2C 01 00 00 gives 0x012C, which
    // is 300.
    for (std::size_t i = 0; i < size; ++i) {
        bits |= static_cast<std::uint32_t>(bytes_[offset_ + i]) << (8 * i);
    }
    offset_ += size;
    return static_cast<std::int32_t>(bits);
}

void byte_cursor::skip(std::size_t count, std::string_view field) {
    require(count, field);
    offset_ += count;
}

std::string byte_cursor::read_string(std::string_view field) {
    const std::size_t start = offset_;
    std::uint64_t length = 0;
    // Each byte adds seven bits, lowest group first: AC 02 gives 44 + (2 << 7) = 300. Five groups
    // carry 35 bits, hence the 64-bit length and the int32 check after the loop.
    for (int i = 0;; ++i) {
        if (i == max_varint_bytes) {
            throw save_format_error(std::string(field) + " length", start,
                                    "runs over more than 5 bytes");
        }
        const std::uint8_t byte = read_u8(field);
        length |= static_cast<std::uint64_t>(byte & varint_payload_mask)
                  << (varint_bits_per_byte * i);
        if ((byte & varint_more_flag) == 0) {
            break;
        }
    }
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw save_format_error(std::string(field) + " length " + std::to_string(length), start,
                                "is larger than an int32");
    }
    // Comes before the string is built, so a corrupt length throws here instead of asking for a
    // huge allocation or reading past the span.
    require_items(std::string(field) + " length", start, length, 1);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_),
                     static_cast<std::size_t>(length));
    offset_ += static_cast<std::size_t>(length);
    return text;
}

std::int32_t byte_cursor::read_count(std::string_view field, std::size_t min_bytes_each) {
    const std::size_t start = offset_;
    const std::int32_t count = read_i32(field);
    if (count < 0) {
        throw save_format_error(std::string(field) + " " + std::to_string(count), start,
                                "is negative");
    }
    require_items(field, start, static_cast<std::uint64_t>(count), min_bytes_each);
    return count;
}

} // namespace velmaro::nrbf
