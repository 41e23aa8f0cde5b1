/*
 * Builds the long-lived objects a run needs before its first scene, and can wrap that building in
 * a step that also checks scores. The ad networks come first because the facade is made from them.
 */
#include "content/boot.hpp"

#include "content/art/icons.hpp"
#include "content/art/track_pictures.hpp"
#include "content/ghost/score_proof.hpp"
#include "engine/picture_book.hpp"
#include "engine/world.hpp"
#include "game/ads/ads_facade_object.hpp"
#include "game/leaderboard/leaderboard_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "sdk/ad_stand_ins.hpp"
#include "sdk/game_services_stand_in.hpp"

namespace content {

void boot(engine::world& w) {
    sdk::ad_stand_ins& networks = sdk::create_ad_stand_ins(w);
    velmaro::create_ads_facade(w, networks.networks());
    w.create("Data_Utility").add<velmaro::Data_Utility>();
    sdk::create_game_services_stand_in(w);
    auto& leaderboard = w.create("LeaderboardManager");
    leaderboard.keep_across_scene_loads();
    leaderboard.add<velmaro::LeaderboardManager>();
    auto& pictures = w.create("Pictures");
    pictures.keep_across_scene_loads();
    auto& book = pictures.add<engine::picture_book>();
    add_icons(book);
    add_track_pictures(book);
}

void prove_scores_with(engine::world& w, std::filesystem::path game_executable) {
    // The step owns the path, so it stays valid after this function returns. boot must run before
    // the lookup, since it makes the services the check is attached to.
    w.set_boot_step([game = std::move(game_executable)](engine::world& world) {
        boot(world);
        if (auto* services = sdk::find_game_services_stand_in(world)) {
            services->set_score_check(replay_score_check(game));
        }
    });
}

} // namespace content
