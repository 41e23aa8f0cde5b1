/*
 * Pins the save format from both sides: .dat fixtures are decoded and compared with a .json of the
 * same name, while encoded records are compared byte for byte with streams assembled by hand or
 * read from a fixture. The round trip comes on top of these, since a writer and a reader could
 * agree on the same wrong layout and still pass it.
 */
#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_reader.hpp"
#include "progress/save_streams.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmaro {
namespace {

player_data record_from_json(const nlohmann::json& json) {
    player_data data;
    // at() throws on a missing key, so JSON that lacks a member fails the test instead of leaving
    // a default value in the record.
    for (const auto& member : player_data_array_members) {
        data.*member.field = json.at(std::string(member.name)).get<std::vector<std::int32_t>>();
    }
    for (const auto& member : player_data_int_members) {
        data.*member.field = json.at(std::string(member.name)).get<std::int32_t>();
    }
    return data;
}

class SaveFixtureTest : public testing::TestWithParam<const char*> {};

TEST_P(SaveFixtureTest, DecodesToTheValuesOfItsJson) {
    const auto dat = test::save_fixture(std::string(GetParam()) + ".dat");
    const auto json = test::save_fixture(std::string(GetParam()) + ".json");
    if (!std::filesystem::exists(dat) || !std::filesystem::exists(json)) {
        FAIL() << "fixture " << dat << " missing";
    }
    std::ifstream json_in(json);
    EXPECT_EQ(decode_player_data(test::read_bytes(dat)),
              record_from_json(nlohmann::json::parse(json_in)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SaveFixtureTest,
                         testing::Values("first_start", "five_cars", "reordered"),
                         test_support::named_by_text{});

TEST(SaveEncoderTest, FirstStartIsTheHandAssembledStreamOf581Bytes) {
    const std::vector<std::uint8_t> expected = test::first_start_stream("Velmaro").bytes();
    ASSERT_EQ(expected.size(), 581u);
    EXPECT_EQ(encode_player_data(test::first_start_record()), expected);
}

TEST(SaveEncoderTest, WithTheFixtureLibraryNameMatchesBinaryFormatterByteForByte) {
    const auto dat = test::save_fixture("first_start.dat");
    if (!std::filesystem::exists(dat)) {
        FAIL() << "fixture " << dat << " missing";
    }
    // The library name is part of the stream, so the bytes can match only when the fixture's own
    // name is passed in place of the default.
    EXPECT_EQ(encode_player_data(test::first_start_record(), "DriftGame"), test::read_bytes(dat));
}

TEST(SaveEncoderTest, WritesEveryValueInPlace) {
    player_data data;
    data._p = {1, 1, 0};
    data.lev = {1};
    // The smallest int32 is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    data.PD = {-1, 2147483647, -2147483647 - 1};
    std::array<std::int32_t, 25> ints{};
    for (std::size_t i = 0; i < player_data_int_members.size(); ++i) {
        // Each field gets its own number, 1000 for the first, 1001 for the next, so two swapped
        // fields would change the bytes.
        const auto value = static_cast<std::int32_t>(1000 + i);
        data.*player_data_int_members[i].field = value;
        ints[i] = value;
    }
    EXPECT_EQ(encode_player_data(data, "X"),
              test::game_stream("X", data._p, data.lev, data.PD, ints).bytes());
}

TEST(SaveEncoderTest, LongLibraryNameGetsAMultiByteLengthPrefix) {
    // Lengths are stored seven bits to a byte, so one over 127 needs a second byte; these 200
    // characters alone exceed that.
    const std::string library(200, 'L');
    const auto bytes = encode_player_data(test::first_start_record(), library);
    EXPECT_EQ(bytes, test::first_start_stream(library).bytes());
    EXPECT_EQ(decode_player_data(bytes), test::first_start_record());
}

TEST(SaveCodecTest, RoundTripKeepsEveryMember) {
    player_data empty_arrays;
    player_data varied = test::first_start_record();
    varied._p.assign(40, 1);
    varied.lev = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    varied.PD = std::vector<std::int32_t>(121, -7);
    varied.PD18 = 18;
    varied.C_P = 5;
    varied.PCD = 2;
    varied.t_C = 123456789;
    varied.sou = 0;
    varied.mus = 0;
    varied.q = 5;
    varied.c_l = 9;
    for (const player_data& data : {test::first_start_record(), empty_arrays, varied}) {
        EXPECT_EQ(decode_player_data(encode_player_data(data)), data);
    }
}

TEST(SaveCodecTest, LibraryDisplayNameHasTheStandardForm) {
    EXPECT_EQ(library_display_name("Velmaro"),
              "Velmaro, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}

} // namespace
} // namespace velmaro
