/*
 * Damages valid save streams by cutting, flipping and overwriting bytes, and checks that the
 * decoder either returns a record or throws a save_format_error whose offset lies within the
 * stream. The parameterized tests sweep every position of an encoded record and of the fixtures,
 * taking a fresh copy of the valid bytes for each case. The later tests aim at single length
 * fields and also check the reported offset and message text.
 */
#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_reader.hpp"
#include "game/progress/save_format_error.hpp"
#include "progress/save_streams.hpp"
#include "support/case_name.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace velmaro {
namespace {

using bytes_t = std::vector<std::uint8_t>;

// A damaged stream either still decodes (the damage hit a value) or fails with a
// save_format_error pointing inside the stream; nothing else may come out of it.
void expect_decoded_or_rejected(const bytes_t& bytes) {
    try {
        // The result is dropped because a flipped value may decode to a different but well-formed
        // record.
        decode_player_data(bytes);
    } catch (const save_format_error& error) {
        // The offset may equal the size, which is where a read past the last byte is noticed.
        EXPECT_LE(error.offset(), bytes.size()) << error.what();
    } catch (const std::exception& error) {
        // An allocation failure caused by an unchecked length would end up here, for example.
        ADD_FAILURE() << "unexpected exception: " << error.what();
    }
}

// Writes the value low byte first, so 1000 becomes E8 03 00 00. Bytes that would fall past the end
// are dropped: at the last position only the lowest byte is written and the size stays the same.
void write_i32(bytes_t& bytes, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Returns the offset of the first match, or bytes.size() when there is none, so callers have to
// check the result against the size.
std::size_t find(const bytes_t& bytes, const bytes_t& pattern) {
    const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    return static_cast<std::size_t>(found - bytes.begin());
}

class SaveDamageTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "encoded") {
            valid_ = encode_player_data(test::first_start_record());
            return;
        }
        const auto path = test::save_fixture(std::string(GetParam()) + ".dat");
        if (!std::filesystem::exists(path)) {
            // A fatal failure in SetUp keeps the test body from running; with valid_ left empty,
            // the sweeps would loop zero times and pass.
            FAIL() << "fixture " << path << " missing";
        }
        valid_ = test::read_bytes(path);
        // The undamaged stream has to decode first, otherwise a rejection in the tests would prove
        // nothing about the damage.
        ASSERT_NO_THROW(decode_player_data(valid_));
    }

    bytes_t valid_;
};

TEST_P(SaveDamageTest, EveryTruncationIsRejected) {
    // Stops one short of the full size, so the longest cut lacks just the final byte and must
    // still be refused.
    for (std::size_t size = 0; size < valid_.size(); ++size) {
        const bytes_t cut(valid_.begin(), valid_.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            decode_player_data(cut);
            ADD_FAILURE() << "truncated to " << size << " bytes still decodes";
        } catch (const save_format_error& error) {
            EXPECT_LE(error.offset(), size) << error.what();
        }
    }
}

TEST_P(SaveDamageTest, EveryFlippedByteDecodesOrIsRejected) {
    // No pattern is zero, so each one really changes the byte. 0xFF inverts it all, and 0x80
    // toggles the top bit, which is the sign in an int32's last byte and the continuation mark in
    // a string length.
    for (const std::uint8_t pattern : {0xFF, 0x01, 0x80, 0x7F, 0x10}) {
        for (std::size_t at = 0; at < valid_.size(); ++at) {
            SCOPED_TRACE("byte " + std::to_string(at) + " xor " + std::to_string(pattern));
            bytes_t damaged = valid_;
            damaged[at] ^= pattern;
            expect_decoded_or_rejected(damaged);
        }
    }
}

TEST_P(SaveDamageTest, HugeOrNegativeInt32AnywhereDecodesOrIsRejected) {
    // 0x40000000 is here because four bytes for each element make exactly 2^32, which would wrap
    // to 0 in 32-bit arithmetic and slip past a size check.
    for (const std::int32_t value : {0x7FFFFFFF, -0x7FFFFFFF - 1, -1, 0x40000000, 1000}) {
        for (std::size_t at = 0; at < valid_.size(); ++at) {
            SCOPED_TRACE("int32 " + std::to_string(value) + " at " + std::to_string(at));
            bytes_t damaged = valid_;
            write_i32(damaged, at, value);
            expect_decoded_or_rejected(damaged);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveDamageTest,
                         testing::Values("encoded", "first_start", "five_cars", "reordered"),
                         test_support::named_by_text{});

struct length_fault {
    const char* name;
    bytes_t record_start;  // the bytes that open the record holding the length
    // An array's length follows the type byte and a four-byte id, hence 5. The class record also
    // has a name length byte and a 23-byte name before its member count: 1 + 4 + 1 + 23 = 29.
    std::size_t length_at; // offset of the length from the record start
    std::int32_t length;
    std::string message; // with {at} for the length's offset and {left} for the bytes after it
};

TEST(SaveDamageTest, LengthFaultsNameTheLengthAndItsOffset) {
    const bytes_t valid = encode_player_data(test::first_start_record());
    // An array element takes four bytes, so 2147483647 of them need 8589934588, a figure beyond 32
    // bits; a member is counted as at least one byte.
    const std::vector<length_fault> faults{
        {"huge array",
         {15, 3, 0, 0, 0},
         5,
         0x7FFFFFFF,
         "array length 2147483647 at offset {at}: needs at least 8589934588 bytes, more than "
         "the {left} bytes left"},
        {"negative array", {15, 4, 0, 0, 0}, 5, -1, "array length -1 at offset {at}: is negative"},
        {"huge member count",
         {5, 1, 0, 0, 0},
         29,
         0x7FFFFFFF,
         "member count 2147483647 at offset {at}: needs at least 2147483647 bytes, more than the "
         "{left} bytes left"},
        {"negative member count",
         {5, 1, 0, 0, 0},
         29,
         -28,
         "member count -28 at offset {at}: is negative"},
    };
    for (const length_fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        bytes_t damaged = valid;
        const std::size_t at = find(damaged, fault.record_start) + fault.length_at;
        // Also catches a record start that was not found, since find then returns the size and the
        // sum lies beyond the end.
        ASSERT_LT(at, damaged.size());
        write_i32(damaged, at, fault.length);
        std::string expected = fault.message;
        // Each message must contain {at}: without it find gives npos and replace throws. {left} is
        // optional, as the negative cases do not report it.
        expected.replace(expected.find("{at}"), 4, std::to_string(at));
        if (const auto left = expected.find("{left}"); left != std::string::npos) {
            // The array's element type byte is read before its length is checked.
            const std::size_t read_after = fault.record_start[0] == 15 ? 5 : 4;
            expected.replace(left, 6, std::to_string(damaged.size() - at - read_after));
        }
        try {
            decode_player_data(damaged);
            ADD_FAILURE() << "decoded";
        } catch (const save_format_error& error) {
            EXPECT_EQ(error.what(), expected);
            EXPECT_EQ(error.offset(), at);
        }
    }
}

TEST(SaveDamageTest, HugeStringLengthIsRejectedBeforeReading) {
    bytes_t damaged = encode_player_data(test::first_start_record());
    // The library name's length byte follows the record type and LibraryId.
    const std::size_t at = 17 + 5;
    // With the four inserted bytes the length reads FF FF FF FF 07: four groups of seven set bits
    // and three more make 31 set bits, or 2147483647. The error must point to the first of these
    // bytes.
    damaged[at] = 0xFF;
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at) + 1, {0xFF, 0xFF, 0xFF, 0x07});
    try {
        decode_player_data(damaged);
        ADD_FAILURE() << "decoded";
    } catch (const save_format_error& error) {
        EXPECT_EQ(error.offset(), at);
        EXPECT_NE(std::string(error.what()).find("LibraryName length 2147483647"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace velmaro
