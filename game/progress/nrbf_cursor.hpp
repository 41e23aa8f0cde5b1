#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmaro::nrbf {

// Reads little-endian fields from a save stream. Every read is checked against the bytes that
// are left; a read that does not fit throws save_format_error naming the field and its offset.
class byte_cursor {
public:
    explicit byte_cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }

    std::uint8_t read_u8(std::string_view field);
    std::int32_t read_i32(std::string_view field);
    void skip(std::size_t count, std::string_view field);

    // A LengthPrefixedString: a 7-bit varint byte count (at most 5 bytes), then UTF-8 bytes.
    std::string read_string(std::string_view field);

    // An int32 count or length that must not be negative and whose items, at least
    // min_bytes_each bytes apiece, must fit in what is left of the stream.
    std::int32_t read_count(std::string_view field, std::size_t min_bytes_each);

    // Fails unless count items of min_bytes_each bytes fit in what is left; field_offset is
    // where the count was read.
    void require_items(std::string_view field, std::size_t field_offset, std::uint64_t count,
                       std::size_t min_bytes_each) const;

private:
    void require(std::size_t count, std::string_view field) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace velmaro::nrbf
