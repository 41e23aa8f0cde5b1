#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace velmaro::test {

// Assembles save stream bytes by hand, independently of the game's encoder.
class stream_bytes {
public:
    stream_bytes& u8(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }

    // One byte at a time: GCC 12's -O2 bounds check misreads a vector insert of a short list.
    stream_bytes& u8s(std::initializer_list<std::uint8_t> values) {
        for (const std::uint8_t value : values) {
            bytes_.push_back(value);
        }
        return *this;
    }

    stream_bytes& i32(std::int32_t value) {
        // Shifting unsigned bits avoids sign extension: -1 becomes four 0xFF bytes, and 1 becomes
        // 01 00 00 00.
        const auto bits = static_cast<std::uint32_t>(value);
        return u8s({static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                    static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)});
    }

    stream_bytes& i32s(std::initializer_list<std::int32_t> values) {
        for (const std::int32_t value : values) {
            i32(value);
        }
        return *this;
    }

    // LengthPrefixedString: 7-bit groups, low group first.
    stream_bytes& str(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // The top bit says that another group follows: length 300 gives 0xAC then 0x02, while 127
        // fits in one byte.
        while (length >= 0x80) {
            u8(static_cast<std::uint8_t>((length & 0x7F) | 0x80));
            length >>= 7;
        }
        u8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }

    stream_bytes& append(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace velmaro::test
