/*
 * Keeps a second set of the game's static state that can change places with the live one. Two
 * functions list the statics as tuples of references, and the storage type, the copying and the
 * swapping are all derived from those lists. A new object starts as a copy of what is live, and
 * copies of it are independent. The services client is handled by hand beside the lists, as it is
 * reached through shared() and install().
 */
#include "content/ghost/game_statics.hpp"

#include "game/ads/ads_integration.hpp"
#include "game/ads/reward_target.hpp"
#include "game/cameras/camera_manager.hpp"
#include "game/flow/auto_load.hpp"
#include "game/flow/loading_level.hpp"
#include "game/garage/store_manager.hpp"
#include "game/laps/lap_system.hpp"
#include "game/leaderboard/leaderboard_manager.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/menu/menu_manager.hpp"
#include "game/menu/my_audio_settings.hpp"
#include "game/platform/game_services.hpp"
#include "game/progress/data_utility.hpp"
#include "game/sound/play_sound.hpp"

#include <tuple>
#include <type_traits>
#include <utility>

namespace velmaro {

// The statics that point at a live object.
auto game_statics::instance_statics() {
    // The return type is deduced, so this and value_statics() must stand above held, which takes
    // its member types from them.
    return std::tie(AutoLoad::Instance, PlaySound::instance, Store_Manager::st_manager,
                    Game_Manager::instance, Data_Utility::instance, Menu_Manager::instance,
                    MyAudioSettings::live_, LeaderboardManager::live_, AdsIntegration::live_,
                    reward_target::current);
}

// The statics that hold values.
auto game_statics::value_statics() {
    // Adding a static here is enough to have it copied and swapped.
    return std::tie(
        Loading_Level::isInterstitial, Camera_Manager::camera_NO, Game_Manager::isPause,
        Game_Manager::isLoadingADShow, Game_Manager::skid_points, Data_Utility::_Player,
        Data_Utility::Current_Player, Data_Utility::_PlayerDrift, Data_Utility::PlayerCurrentDrift,
        Data_Utility::_Level, Data_Utility::_Current_Level, Data_Utility::Total_Cash,
        MyAudioSettings::background, MyAudioSettings::soundEffects, Lap_System::player_Position,
        Lap_System::opponent_Position, Lap_System::picked_flags_, LeaderboardManager::leaderboard,
        AdsIntegration::Admob_Banner_Id, AdsIntegration::Admob_Interstitial_Id,
        AdsIntegration::Admob_Rewarded_Id, AdsIntegration::Admob_Native_Id,
        AdsIntegration::AdLoaded);
}

namespace {

template <class Refs> struct copies_of;
// Turns a tuple of references into a tuple of plain values, so that held owns its copies and does
// not refer back to the statics.
template <class... T> struct copies_of<std::tuple<T&...>> {
    using type = std::tuple<std::remove_cvref_t<T>...>;
};
template <class Refs> using copies = typename copies_of<Refs>::type;

// The first tuple is passed by value but holds references, so each swap reaches the static itself.
// Both tuples must come from the same list, as elements are paired by index.
template <class... T, class... U> void swap_each(std::tuple<T&...> live, std::tuple<U...>& held) {
    [&]<std::size_t... i>(std::index_sequence<i...>) {
        using std::swap;
        (swap(std::get<i>(live), std::get<i>(held)), ...);
    }
    (std::index_sequence_for<T...>{});
}

} // namespace

// The initialisers copy the live statics when a held is made from nothing; copying another held
// takes that one's contents instead.
struct game_statics::held {
    copies<decltype(instance_statics())> instances = instance_statics();
    copies<decltype(value_statics())> values = value_statics();
    game_services_client* services = game_services_client::shared();
};

game_statics::game_statics() : held_(std::make_unique<held>()) {}

game_statics::game_statics(const game_statics& other)
    : held_(std::make_unique<held>(*other.held_)) {}

game_statics& game_statics::operator=(const game_statics& other) {
    *held_ = *other.held_;
    return *this;
}

// Defaulted here because destroying held_ needs the complete held type.
game_statics::~game_statics() = default;

// Exchanges both sides, so a second call undoes the first: with 120 skid points live and 0 held,
// one call leaves 0 live and 120 held.
void game_statics::swap_with_live() {
    swap_each(instance_statics(), held_->instances);
    swap_each(value_statics(), held_->values);
    // Remembered before install() replaces it, or the live client would be lost.
    game_services_client* const live = game_services_client::shared();
    game_services_client::install(held_->services);
    held_->services = live;
}

// Resets the instance pointers in place and leaves the value statics as they are.
void game_statics::clear_live_instances() {
    std::apply([](auto&... live) { (live.reset(), ...); }, instance_statics());
    game_services_client::install(nullptr);
}

} // namespace velmaro
