#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmaro {

// The save record. Member names are the ones stored in the file, so they keep the save's
// spelling; PD1..PD18 are always written as 0 and never read back.
struct player_data {
    std::vector<std::int32_t> _p;
    std::vector<std::int32_t> lev;
    std::vector<std::int32_t> PD;
    std::int32_t PD1 = 0;
    std::int32_t PD2 = 0;
    std::int32_t PD3 = 0;
    std::int32_t PD4 = 0;
    std::int32_t PD5 = 0;
    std::int32_t PD6 = 0;
    std::int32_t PD7 = 0;
    std::int32_t PD8 = 0;
    std::int32_t PD9 = 0;
    std::int32_t PD10 = 0;
    std::int32_t PD11 = 0;
    std::int32_t PD12 = 0;
    std::int32_t PD13 = 0;
    std::int32_t PD14 = 0;
    std::int32_t PD15 = 0;
    std::int32_t PD16 = 0;
    std::int32_t PD17 = 0;
    std::int32_t PD18 = 0;
    std::int32_t C_P = 0;
    std::int32_t PCD = 0;
    std::int32_t t_C = 0;
    std::int32_t sou = 0;
    std::int32_t mus = 0;
    std::int32_t q = 0;
    std::int32_t c_l = 0;

    bool operator==(const player_data&) const = default;
};

// The record's class name as the save stream spells it: the nested class after its declaring
// class, joined by '+'.
inline constexpr std::string_view player_data_class_name = "Data_Utility+playerData";

struct player_data_array_member {
    std::string_view name;
    std::vector<std::int32_t> player_data::*field;
};

struct player_data_int_member {
    std::string_view name;
    std::int32_t player_data::*field;
};

// Declaration order of the record: the three arrays come first, then the int32 members.
inline constexpr std::array<player_data_array_member, 3> player_data_array_members{{
    {"_p", &player_data::_p},
    {"lev", &player_data::lev},
    {"PD", &player_data::PD},
}};

inline constexpr std::array<player_data_int_member, 25> player_data_int_members{{
    {"PD1", &player_data::PD1},   {"PD2", &player_data::PD2},   {"PD3", &player_data::PD3},
    {"PD4", &player_data::PD4},   {"PD5", &player_data::PD5},   {"PD6", &player_data::PD6},
    {"PD7", &player_data::PD7},   {"PD8", &player_data::PD8},   {"PD9", &player_data::PD9},
    {"PD10", &player_data::PD10}, {"PD11", &player_data::PD11}, {"PD12", &player_data::PD12},
    {"PD13", &player_data::PD13}, {"PD14", &player_data::PD14}, {"PD15", &player_data::PD15},
    {"PD16", &player_data::PD16}, {"PD17", &player_data::PD17}, {"PD18", &player_data::PD18},
    {"C_P", &player_data::C_P},   {"PCD", &player_data::PCD},   {"t_C", &player_data::t_C},
    {"sou", &player_data::sou},   {"mus", &player_data::mus},   {"q", &player_data::q},
    {"c_l", &player_data::c_l},
}};

} // namespace velmaro
