/*
 * Gives tests the same first-start save in two forms: a player_data record, and stream bytes put
 * together record by record. first_start_stream passes its arrays and the result of
 * first_start_ints to game_stream, which writes names first and values later in the same order. A
 * change to the values of one form must be made in the other too. Small helpers locate and load
 * stored fixtures.
 */
#pragma once

#include "game/progress/player_data.hpp"
#include "progress/stream_bytes.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Save streams and records shared by the progress tests, built without the game's encoder.
namespace velmaro::test {

// A name's position here is its index in the ints array of game_stream, so reordering one side
// alone would give values to the wrong members.
inline constexpr std::array<std::string_view, 25> int_member_names{
    "PD1",  "PD2",  "PD3",  "PD4",  "PD5",  "PD6",  "PD7",  "PD8",  "PD9",
    "PD10", "PD11", "PD12", "PD13", "PD14", "PD15", "PD16", "PD17", "PD18",
    "C_P",  "PCD",  "t_C",  "sou",  "mus",  "q",    "c_l"};

inline std::filesystem::path save_fixture(std::string_view name) {
    return std::filesystem::path(VELMARO_TEST_FIXTURES) / "save" / name;
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The values of a first start with six cars and ten levels.
inline player_data first_start_record() {
    player_data data;
    data._p = {1, 0, 0, 0, 0, 0};
    data.lev = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    data.PD.assign(19, 0);
    data.PD[0] = 1;
    data.sou = 1;
    data.mus = 1;
    data.q = 1;
    return data;
}

// The record written as the game writes it: header, library 2, class 1 with 28 typed members,
// references 3, 4, 5, the 25 int32 values, three int32 arrays, MessageEnd.
inline stream_bytes game_stream(std::string_view library, const std::vector<std::int32_t>& cars,
                                const std::vector<std::int32_t>& levels,
                                const std::vector<std::int32_t>& drifts,
                                const std::array<std::int32_t, 25>& ints) {
    stream_bytes b;
    b.u8(0).i32s({1, -1, 1, 0});
    b.u8(12).i32(2).str(std::string(library) +
                        ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.u8(5).i32(1).str("Data_Utility+playerData").i32(28);
    b.str("_p").str("lev").str("PD");
    for (const std::string_view name : int_member_names) {
        b.str(name);
    }
    b.u8s({7, 7, 7});
    for (int i = 0; i < 25; ++i) {
        b.u8(0);
    }
    // The three arrays need an element type as well as the 25 plain values, hence 28 bytes here.
    for (int i = 0; i < 28; ++i) {
        b.u8(8);
    }
    // Ties the class to the library written with id 2 above.
    b.i32(2);
    b.u8(9).i32(3).u8(9).i32(4).u8(9).i32(5);
    for (const std::int32_t value : ints) {
        b.i32(value);
    }
    // The ids run 3, 4, 5 in the order cars, levels, drifts, matching the references written
    // above.
    std::int32_t id = 3;
    for (const auto* array : {&cars, &levels, &drifts}) {
        b.u8(15).i32(id++).i32(static_cast<std::int32_t>(array->size())).u8(8);
        for (const std::int32_t value : *array) {
            b.i32(value);
        }
    }
    b.u8(11);
    return b;
}

inline std::array<std::int32_t, 25> first_start_ints() {
    std::array<std::int32_t, 25> ints{};
    // PD1 to PD18 take 0 to 17, then C_P 18, PCD 19 and t_C 20, so sou lands at 21.
    ints[21] = 1; // sou
    ints[22] = 1; // mus
    ints[23] = 1; // q
    return ints;
}

inline stream_bytes first_start_stream(std::string_view library) {
    std::vector<std::int32_t> drifts(19, 0);
    drifts[0] = 1;
    return game_stream(library, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, drifts,
                       first_start_ints());
}

} // namespace velmaro::test
