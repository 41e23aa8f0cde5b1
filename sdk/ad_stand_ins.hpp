#pragma once

#include "engine/component.hpp"
#include "engine/press_reach.hpp"
#include "game/ads/ad_networks.hpp"
#include "game/ads/ads_integration.hpp"
#include "sdk/ad_screen.hpp"
#include "sdk/ad_settings.hpp"
#include "sdk/admob_stand_in.hpp"
#include "sdk/chartboost_stand_in.hpp"
#include "sdk/vantra_stand_in.hpp"

namespace sdk {

inline constexpr const char* ad_stand_ins_object_name = "AdNetworks";

// The three local ad networks and the screen they share, ticked once a frame (whatever the
// time scale) so loads finish and results arrive in later frames on the main thread. A
// full-screen ad covers the game's buttons from keys and the runner's presses too, and takes
// the back key as a phone's ad does: it presses the ad's own skip or close button, when that
// shows, and reaches nothing under the ad.
class ad_stand_ins : public engine::screen_cover {
public:
    ad_stand_ins(engine::world& world, ad_settings settings);

    velmaro::ad_networks networks() { return {&admob_, &chartboost_, &vantra_}; }

    // Changes take effect from the next request or result on.
    ad_settings& settings() { return settings_; }
    const ad_display& display() const { return screen_.display(); }
    // The shared screen, for the window's close and skip buttons.
    ad_screen& screen() { return screen_; }

    admob_stand_in& admob() { return admob_; }
    chartboost_stand_in& chartboost() { return chartboost_; }
    vantra_stand_in& vantra() { return vantra_; }

    void update() override { tick(); }
    bool covering() const override { return !screen_.display().full_screen.empty(); }
    void take_key(engine::key k) override;
    void tick();

private:
    ad_settings settings_;
    ad_screen screen_;
    admob_stand_in admob_;
    chartboost_stand_in chartboost_;
    vantra_stand_in vantra_;
};

// The run's stand-ins on an object kept across scene loads, with the settings read from the
// preferences; one that already lives in this world is returned as it is.
ad_stand_ins& create_ad_stand_ins(engine::world& world);

// What the boot step calls: the stand-ins, then the run's ad facade over them.
velmaro::AdsIntegration& create_ads_with_stand_ins(engine::world& world);

// The live stand-ins of the world (for the renderer), if any.
ad_stand_ins* find_ad_stand_ins(const engine::world& world);

} // namespace sdk
