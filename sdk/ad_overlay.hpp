#pragma once

#include "engine/render/brush.hpp"
#include "sdk/ad_display.hpp"
#include "sdk/ad_settings.hpp"

#include <optional>

namespace engine {
class world;
}

namespace sdk {

// Draws what the stand-in networks show, over the game, each marked "TEST AD": banners and
// native ads at their positions, full-screen interstitials (closable once two seconds have
// passed) and rewarded videos (a countdown and a skip button).
void draw_ads(const ad_display& shown, const ad_settings& settings, engine::render::brush& b);

enum class full_screen_button { none, close, skip };
// Which button of a full-screen ad a press hits: an interstitial's close once it has shown for
// two seconds, a rewarded video's skip.
full_screen_button full_screen_press(const full_screen_view& v, const ad_settings& s,
                                     engine::vec2 point);
// Where the topmost full-screen ad's close button is while a press closes it (an interstitial
// shown for two seconds); nothing otherwise.
std::optional<engine::rect> full_screen_close(const ad_display& shown, const ad_settings& s);
// A press on the canvas while ads show: true when an ad takes it. A full-screen ad takes every
// press, as it covers the game.
bool ad_takes_press(const ad_display& shown, engine::vec2 point);

// Draws the world's stand-in ads, if it has any: the renderer's overlay hook.
void draw_world_ads(engine::world& w, engine::render::brush& b);
// Offers a press to the world's stand-in ads: the pointer's press hook.
bool world_ads_take_press(engine::world& w, engine::vec2 point);

// Where a banner of the request sits on the 1920x1080 canvas.
engine::rect banner_area(const velmaro::banner_request& r);
// Where a native ad sits: as a banner, made smaller where its size would not fit the room
// beside the dialogue it goes with (keeping its shape), so it never covers the dialogue.
engine::rect native_area(const velmaro::banner_request& r);

} // namespace sdk
