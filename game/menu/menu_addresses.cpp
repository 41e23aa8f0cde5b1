/*
 * Resolves each address separately, so one stored key can replace a page while the others keep
 * their fallback.
 */
#include "game/menu/menu_addresses.hpp"

namespace velmaro {

menu_addresses read_menu_addresses(const engine::preferences& prefs,
                                   const menu_addresses& fallback) {
    // The values fill the struct by position, so their order must match its fields.
    return {prefs.get_string("menu.more_games_url", fallback.more_games),
            prefs.get_string("menu.share_url", fallback.share),
            prefs.get_string("menu.second_share_url", fallback.second_share)};
}

} // namespace velmaro
