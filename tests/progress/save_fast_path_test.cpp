#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_fast_reader.hpp"
#include "game/progress/player_data_reader.hpp"
#include "game/progress/save_record_layout.hpp"
#include "progress/save_streams.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace velmaro {
namespace {

using bytes_t = std::vector<std::uint8_t>;

// What a decoder makes of a stream: the record, or the message it refuses the stream with.
using outcome = std::variant<player_data, std::string>;

template <class Decode> outcome outcome_of(Decode decode, const bytes_t& bytes) {
    try {
        return decode(bytes);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

// The fast path may only ever agree with the whole stream reader, or step aside.
void expect_same_as_the_stream_reader(const bytes_t& bytes, bool fast_path_expected) {
    const outcome general = outcome_of(decode_any_player_data, bytes);
    const std::optional<player_data> fast = read_exact_player_data(bytes);
    EXPECT_EQ(fast.has_value(), fast_path_expected);
    if (fast) {
        ASSERT_TRUE(std::holds_alternative<player_data>(general)) << std::get<1>(general);
        EXPECT_EQ(*fast, std::get<player_data>(general));
    }
    EXPECT_EQ(outcome_of(decode_player_data, bytes), general);
}

player_data busy_record() {
    player_data data = test::first_start_record();
    data._p = {1, 1, 0, 1, 0, 1, 1};
    data.lev.assign(40, 1);
    data.PD = {-1, 2147483647, -2147483647 - 1, 0, 7};
    std::int32_t value = -12;
    for (const auto& member : player_data_int_members) {
        data.*member.field = value;
        value += 1000;
    }
    return data;
}

TEST(SaveFastPathTest, TakesEveryStreamTheGameWrites) {
    player_data empty;
    const struct {
        const char* what;
        player_data record;
        std::string library;
    } cases[] = {
        {"first start", test::first_start_record(), "Velmaro"},
        {"the fixture's library", test::first_start_record(), "DriftGame"},
        {"busy record", busy_record(), "Velmaro"},
        {"empty arrays", empty, "Velmaro"},
        // Over 127 bytes: the name's length takes two varint bytes.
        {"long library name", busy_record(), std::string(200, 'L')},
        {"empty library name", busy_record(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bytes_t bytes = encode_player_data(c.record, c.library);
        expect_same_as_the_stream_reader(bytes, true);
        EXPECT_EQ(read_exact_player_data(bytes), c.record);
    }
}

TEST(SaveFastPathTest, EncodesTheHandAssembledStream) {
    const std::array<std::int32_t, 25> ints = [] {
        std::array<std::int32_t, 25> v{};
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] = static_cast<std::int32_t>(i * i) - 7;
        }
        return v;
    }();
    player_data data;
    data._p = {3, 2};
    data.PD = {9};
    for (std::size_t i = 0; i < ints.size(); ++i) {
        data.*player_data_int_members[i].field = ints[i];
    }
    EXPECT_EQ(encode_player_data(data, "Lib"),
              test::game_stream("Lib", {3, 2}, {}, {9}, ints).bytes());
}

// Streams one step off the game's shape: those the stream reader takes must give its values,
// those it refuses its message, whichever path they take.
TEST(SaveFastPathTest, LeavesEveryOtherShapeToTheStreamReader) {
    const bytes_t game = encode_player_data(busy_record());
    const std::size_t end = game.size() - 1;
    const auto with = [&](const std::function<void(bytes_t&)>& change) {
        bytes_t b = game;
        change(b);
        return b;
    };
    const auto insert_before_end = [&](const test::stream_bytes& record) {
        return with([&](bytes_t& b) {
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(end), record.bytes().begin(),
                     record.bytes().end());
        });
    };
    // The class record, after the opening and the library name with its one length byte.
    const std::size_t class_at =
        save_record_layout::opening.size() + 1 + library_display_name(game_library_name).size();
    // Its record type, object id and the class name's length byte come before the name.
    const std::size_t class_name_at = class_at + 6;
    // The arrays' records, in the order written, end to end before MessageEnd.
    const std::size_t arrays_at = end - (3 * 10 + 4 * (7 + 40 + 5));
    const struct {
        const char* what;
        bytes_t bytes;
        bool fast;
    } cases[] = {
        {"a library record before the end",
         insert_before_end(test::stream_bytes().u8(12).i32(9).str("X")), false},
        {"a string nobody refers to",
         insert_before_end(test::stream_bytes().u8(6).i32(20).str("x")), false},
        {"a byte after the end", with([](bytes_t& b) { b.push_back(0); }), false},
        {"arrays in another order", with([&](bytes_t& b) {
             // Moves the first array (_p, 7 entries) behind the others.
             const auto first = b.begin() + static_cast<std::ptrdiff_t>(arrays_at);
             std::rotate(first, first + 10 + 4 * 7, b.begin() + static_cast<std::ptrdiff_t>(end));
         }),
         false},
        {"an array of int16", with([&](bytes_t& b) { b[arrays_at + 9] = 7; }), false},
        {"a negative array length", with([&](bytes_t& b) { b[arrays_at + 8] = 0xFF; }), false},
        {"an array id no member names", with([&](bytes_t& b) { b[arrays_at + 1] = 30; }), false},
        {"another class name", with([&](bytes_t& b) { b[class_name_at] ^= 1; }), false},
        {"version 2.0", with([](bytes_t& b) { b[9] = 2; }), false},
        {"nothing at all", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_as_the_stream_reader(c.bytes, c.fast);
    }
}

TEST(SaveFastPathTest, RefusesEveryCutStreamWithTheStreamReadersMessage) {
    const bytes_t game = encode_player_data(busy_record());
    for (std::size_t size = 0; size < game.size(); ++size) {
        SCOPED_TRACE(size);
        expect_same_as_the_stream_reader(
            bytes_t(game.begin(), game.begin() + static_cast<std::ptrdiff_t>(size)), false);
    }
}

} // namespace
} // namespace velmaro
