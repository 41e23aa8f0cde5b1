#pragma once

namespace velmaro {

// Deployment values: whoever publishes the game puts its own AdMob application and ad units
// and its own Vantra game id here. The local network stand-ins accept any value.
inline constexpr const char* admob_app_id = "velmaro-admob-app";
inline constexpr const char* admob_banner_id = "velmaro-admob-banner";
inline constexpr const char* admob_interstitial_id = "velmaro-admob-interstitial";
// No rewarded unit is configured.
inline constexpr const char* admob_rewarded_id = "Insert Your Id Here";
inline constexpr const char* admob_native_id = "velmaro-admob-native";
inline constexpr const char* vantra_game_id = "velmaro-vantra-game";

} // namespace velmaro
