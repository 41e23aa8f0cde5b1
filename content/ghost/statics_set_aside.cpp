/*
 * Lets a second game run in this process without disturbing the first one's statics. The
 * constructor copies both lists, then clears the instances and uninstalls the game services; the
 * destructor writes the copies back. The lists are tuples of references, so the same two functions
 * serve for reading, clearing and restoring. The running game must not be stepped in between, as
 * it would find its instances gone.
 */
#include "content/ghost/statics_set_aside.hpp"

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

namespace velmaro {

// The statics that point at a live object: cleared while set aside.
auto statics_set_aside::instance_statics() {
    // Each entry needs a reset() and must be copyable. A static left out of both lists would be
    // shared by the two games.
    return std::tie(AutoLoad::Instance, PlaySound::instance, Store_Manager::st_manager,
                    Game_Manager::instance, Data_Utility::instance, Menu_Manager::instance,
                    MyAudioSettings::live_, LeaderboardManager::live_, AdsIntegration::live_,
                    reward_target::current);
}

// The statics that hold values: the second game starts from them (its own start sets what
// it reads), and the running game gets its own back.
auto statics_set_aside::value_statics() {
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
// Turns a tuple of int& and bool& into one of int and bool; with the references kept, the copies
// would be the live statics themselves and change with them.
template <class... T> struct copies_of<std::tuple<T&...>> {
    using type = std::tuple<std::remove_cvref_t<T>...>;
};
template <class Refs> using copies = typename copies_of<Refs>::type;

} // namespace

struct statics_set_aside::kept {
    // The list functions return auto, so their definitions have to stand above this use.
    copies<decltype(instance_statics())> instances = instance_statics();
    copies<decltype(value_statics())> values = value_statics();
    game_services_client* services = game_services_client::shared();
};

// kept_ is filled before the body runs, so it copies the instances while they are still set.
statics_set_aside::statics_set_aside() : kept_(std::make_unique<kept>()) {
    std::apply([](auto&... live) { (live.reset(), ...); }, instance_statics());
    game_services_client::install(nullptr);
}

statics_set_aside::~statics_set_aside() {
    // Assigning to a tuple of references writes through to each static, replacing whatever the
    // second game left there.
    instance_statics() = kept_->instances;
    value_statics() = kept_->values;
    game_services_client::install(kept_->services);
}

} // namespace velmaro
