#pragma once

#include "engine/preferences.hpp"

#include <string>

namespace velmaro {

inline constexpr const char* default_more_games_address = "market://search?q=pub:Velmaro";
inline constexpr const char* default_share_address = "market://details?id=dev.velmaro.drift";

// The store and share pages the main menu opens; an empty address opens nothing.
struct menu_addresses {
    std::string more_games = default_more_games_address;
    std::string share = default_share_address;
    std::string second_share;
};

// Reads the addresses from the preference keys "menu.more_games_url", "menu.share_url" and
// "menu.second_share_url"; a missing key keeps the address of `fallback`.
menu_addresses read_menu_addresses(const engine::preferences& prefs,
                                   const menu_addresses& fallback = {});

} // namespace velmaro
