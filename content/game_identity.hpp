#pragma once

namespace content {

// The game's name, as its window's title.
inline constexpr const char* game_title = "Velmaro Drift";
// The name of the game's folder in the user's data directory (see engine::default_data_dir).
inline constexpr const char* data_dir_name = "velmaro";

} // namespace content
