/*
 * Hosts the local ad networks in a component that steps them and turns the back key into a press
 * on the topmost full-screen ad's button. Creation looks for a live component first, so a repeated
 * call returns the same one and skips reading the preferences.
 */
#include "sdk/ad_stand_ins.hpp"

#include "engine/world.hpp"
#include "game/ads/ads_facade_object.hpp"
#include "sdk/ad_overlay.hpp"

namespace sdk {

ad_stand_ins::ad_stand_ins(engine::world& world, ad_settings settings)
    : settings_(settings), screen_(world), admob_(screen_, settings_),
      chartboost_(screen_, settings_), vantra_(screen_, settings_) {}

// The screen goes first, so a call a network posts while ticking here waits for the next frame.
void ad_stand_ins::tick() {
    screen_.tick();
    admob_.tick();
    chartboost_.tick();
    vantra_.tick();
}

void ad_stand_ins::take_key(engine::key k) {
    const ad_display& shown = screen_.display();
    if (k != engine::key::back || shown.full_screen.empty()) {
        return;
    }
    // A rewarded video can be skipped at once, as not watched; other kinds ignore the key until
    // their close button shows.
    if (shown.full_screen.back().kind == "rewarded") {
        screen_.close_top(false);
    } else if (full_screen_close(shown, settings_)) {
        screen_.close_top(true);
    }
}

ad_stand_ins* find_ad_stand_ins(const engine::world& world) {
    const auto found = world.find_components<ad_stand_ins>(true);
    return found.empty() ? nullptr : found.front();
}

ad_stand_ins& create_ad_stand_ins(engine::world& world) {
    if (ad_stand_ins* existing = find_ad_stand_ins(world)) {
        return *existing;
    }
    engine::game_object& holder = world.create(ad_stand_ins_object_name);
    holder.keep_across_scene_loads();
    return holder.add<ad_stand_ins>(world, read_ad_settings(world.preferences(), world.log()));
}

velmaro::AdsIntegration& create_ads_with_stand_ins(engine::world& world) {
    return velmaro::create_ads_facade(world, create_ad_stand_ins(world).networks());
}

} // namespace sdk
