#include "sdk/ad_overlay.hpp"

#include "engine/render/draw_icon.hpp"
#include "engine/world_services.hpp"
#include "sdk/ad_stand_ins.hpp"

#include <algorithm>
#include <cmath>

namespace sdk {

namespace {

// Layout units per density-independent pixel: a phone in landscape is about 400 dp high.
constexpr float layout_per_dp = 2.5f;
constexpr float frames_per_second = 60;
// At 60 frames a second an interstitial can be closed once it has shown for 120 frames.
constexpr float closable_after_seconds = 2;
constexpr float tag_height = 44;
constexpr float tag_width = 170;
constexpr float close_size = 110;
constexpr float skip_width = 260;
constexpr float skip_height = 100;
constexpr float margin = 40;
constexpr engine::color banner_face{0.96f, 0.96f, 0.92f, 1};
constexpr engine::color native_face{0.9f, 0.94f, 1, 1};
constexpr engine::color ink{0.12f, 0.12f, 0.16f, 1};
constexpr engine::color tag_face{1, 0.8f, 0.1f, 1};
constexpr engine::color backdrop{0.05f, 0.06f, 0.1f, 0.97f};
constexpr engine::color accent{0.2f, 0.6f, 1, 1};
constexpr engine::color button_face{1, 1, 1, 0.18f};
constexpr engine::color faint_text{1, 1, 1, 0.6f};

void tag(engine::render::brush& b, float x, float y) {
    b.fill_rect({x, y, tag_width, tag_height}, tag_face);
    b.list().add_text({"TEST AD",
                       ink,
                       tag_height * 0.6f,
                       engine::text_align::center,
                       true,
                       {x, y, tag_width, tag_height}});
}

// The face goes down first, then the outline, tag and texts over it. Text is 0.3 of the height up
// to 40 units, a cap reached at a height of about 133.
void banner(engine::render::brush& b, const velmaro::banner_request& r, bool native) {
    const engine::rect a = native ? native_area(r) : banner_area(r);
    b.fill_rect(a, native ? native_face : banner_face);
    b.stroke_rect(a, 3, ink);
    tag(b, a.x, a.y);
    const float text_size = std::min(a.height * 0.3f, 40.0f);
    if (native) {
        // Bounded by both sides so that a narrow ad keeps room for its text: an area of 600 by 250
        // gets an icon of min(175, 180) = 175.
        const float icon = std::min(a.height * 0.7f, a.width * 0.3f);
        engine::render::draw_icon(
            b, "car", {a.x + margin / 2, a.y + (a.height - icon) / 2, icon, icon}, accent);
        const float text_x = a.x + icon + margin;
        // The text starts a margin after the icon's width, and the further half margin taken off
        // here leaves 20 units free at the right edge.
        const float text_width = a.width - icon - margin * 1.5f;
        b.list().add_text({"Native ad",
                           ink,
                           text_size,
                           engine::text_align::left,
                           true,
                           {text_x, a.y + a.height * 0.2f, text_width, a.height * 0.3f}});
        b.list().add_text({r.instance_name,
                           ink,
                           text_size * 0.6f,
                           engine::text_align::left,
                           false,
                           {text_x, a.y + a.height * 0.5f, text_width, a.height * 0.3f}});
        return;
    }
    // The label is centred in what remains to the right of the tag, so the two do not overlap.
    b.list().add_text({"Banner " + r.unit_id,
                       ink,
                       text_size,
                       engine::text_align::center,
                       false,
                       {a.x + tag_width, a.y, a.width - tag_width, a.height}});
}

engine::rect close_area() {
    return {engine::layout_width - margin - close_size, margin, close_size, close_size};
}

engine::rect skip_area() {
    return {engine::layout_width - margin - skip_width,
            engine::layout_height - margin - skip_height, skip_width, skip_height};
}

// Time shown is counted from the frames already used up. With interstitial_frames at 300, 181
// frames left is just under 2 seconds and not closable; 180 left is exactly 2 and closable.
bool interstitial_closable(const full_screen_view& v, const ad_settings& s) {
    const float shown =
        static_cast<float>(s.interstitial_frames - v.frames_left) / frames_per_second;
    return shown >= closable_after_seconds;
}

// A rewarded ad shows its countdown and a skip button from the first frame. An interstitial shows
// a number in the corner where its close button will appear. Kinds other than "rewarded" are drawn
// as interstitials.
void full_screen(engine::render::brush& b, const full_screen_view& v, const ad_settings& s) {
    const engine::rect canvas{0, 0, engine::layout_width, engine::layout_height};
    b.fill_rect(canvas, backdrop);
    tag(b, margin, margin);
    const bool rewarded = v.kind == "rewarded";
    b.list().add_text({rewarded ? "Rewarded video" : "Interstitial",
                       engine::color::white(),
                       96,
                       engine::text_align::center,
                       true,
                       {0, 240, engine::layout_width, 140}});
    b.list().add_text({v.network + " stand-in",
                       faint_text,
                       48,
                       engine::text_align::center,
                       false,
                       {0, 380, engine::layout_width, 80}});
    engine::render::draw_icon(b, "car", {760, 480, 400, 400}, accent);
    const float seconds_left = static_cast<float>(v.frames_left) / frames_per_second;
    if (rewarded) {
        // Rounded up, so 61 frames left reads 2 s and the final frame still reads 1 s, not 0.
        const int whole = static_cast<int>(std::ceil(seconds_left));
        b.list().add_text(
            {"Reward in " + std::to_string(whole) + " s",
             engine::color::white(),
             52,
             engine::text_align::left,
             false,
             {margin, engine::layout_height - margin - skip_height, 700, skip_height}});
        const engine::rect skip = skip_area();
        b.fill_rect(skip, button_face);
        b.list().add_text(
            {"Skip", engine::color::white(), 48, engine::text_align::center, true, skip});
        return;
    }
    const float shown =
        static_cast<float>(s.interstitial_frames - v.frames_left) / frames_per_second;
    const engine::rect close = close_area();
    if (interstitial_closable(v, s)) {
        b.fill_rect(close, button_face);
        engine::render::draw_icon(b, "cross", close, engine::color::white());
    } else {
        // This branch runs only while less than 2 seconds have been shown, so the rounded-up wait
        // is at least 1: after 1.5 seconds it reads 1.
        const int wait = static_cast<int>(std::ceil(closable_after_seconds - shown));
        b.list().add_text(
            {std::to_string(wait), faint_text, 56, engine::text_align::center, true, close});
    }
}

} // namespace

namespace {

// The position is split into a column, which sets x, and a row, which sets y. The vertical margin
// pushes inward from the top or bottom edge and has no effect on the middle row. A margin of 10 is
// 25 layout units, so a bottom ad ends 25 above the lower edge.
engine::rect placed(const velmaro::banner_request& r, float w, float h) {
    const float dy = static_cast<float>(r.vertical_margin) * layout_per_dp;
    float x = 0;
    float y = 0;
    using p = velmaro::ad_position;
    switch (r.position) {
    case p::top_left:
    case p::middle_left:
    case p::bottom_left:
        x = 0;
        break;
    case p::top_center:
    case p::middle_center:
    case p::bottom_center:
        x = (engine::layout_width - w) / 2;
        break;
    case p::top_right:
    case p::middle_right:
    case p::bottom_right:
        x = engine::layout_width - w;
        break;
    }
    switch (r.position) {
    case p::top_left:
    case p::top_center:
    case p::top_right:
        y = dy;
        break;
    case p::middle_left:
    case p::middle_center:
    case p::middle_right:
        y = (engine::layout_height - h) / 2;
        break;
    case p::bottom_left:
    case p::bottom_center:
    case p::bottom_right:
        y = engine::layout_height - h - dy;
        break;
    }
    return {x, y, w, h};
}

} // namespace

// A request of 320 by 50 covers 800 by 125 layout units.
engine::rect banner_area(const velmaro::banner_request& r) {
    return placed(r, static_cast<float>(r.size.width) * layout_per_dp,
                  static_cast<float>(r.size.height) * layout_per_dp);
}

engine::rect native_area(const velmaro::banner_request& r) {
    const float w = static_cast<float>(r.size.width) * layout_per_dp;
    const float h = static_cast<float>(r.size.height) * layout_per_dp;
    // Only ever shrinks, to fit the side room's width, and a zero width skips the division. Both
    // sides take the same factor, which keeps the ad's proportions: were the room 400 wide, an ad
    // of 800 by 600 would become 400 by 300.
    const float scale = w > 0 ? std::min(1.0f, engine::side_room_width / w) : 1.0f;
    return placed(r, w * scale, h * scale);
}

// The order is the stacking: native ads cover banners where they overlap, and the full-screen ad
// covers both. Full-screen ads below the top one are not drawn.
void draw_ads(const ad_display& shown, const ad_settings& settings, engine::render::brush& b) {
    for (const auto& [name, r] : shown.banners) {
        banner(b, r, false);
    }
    for (const auto& [name, r] : shown.native_banners) {
        banner(b, r, true);
    }
    if (!shown.full_screen.empty()) {
        full_screen(b, shown.full_screen.back(), settings);
    }
}

// Skip answers at any time, while close answers only once the interstitial is closable, so a press
// on the waiting number gives none.
full_screen_button full_screen_press(const full_screen_view& v, const ad_settings& s,
                                     engine::vec2 point) {
    if (v.kind == "rewarded") {
        return skip_area().contains(point) ? full_screen_button::skip : full_screen_button::none;
    }
    return interstitial_closable(v, s) && close_area().contains(point) ? full_screen_button::close
                                                                       : full_screen_button::none;
}

// Gives the close button's place only while it can be pressed; a rewarded ad on top gives nothing,
// as it has skip instead.
std::optional<engine::rect> full_screen_close(const ad_display& shown, const ad_settings& s) {
    if (shown.full_screen.empty() || shown.full_screen.back().kind == "rewarded" ||
        !interstitial_closable(shown.full_screen.back(), s)) {
        return std::nullopt;
    }
    return close_area();
}

// A full-screen ad takes presses anywhere, even off its button. Otherwise a press counts only
// inside a banner or native ad, tested with the areas they are drawn in.
bool ad_takes_press(const ad_display& shown, engine::vec2 point) {
    if (!shown.full_screen.empty()) {
        return true;
    }
    const auto on = [&](const auto& banners, auto area) {
        return std::any_of(banners.begin(), banners.end(),
                           [&](const auto& entry) { return area(entry.second).contains(point); });
    };
    return on(shown.banners, banner_area) || on(shown.native_banners, native_area);
}

void draw_world_ads(engine::world& w, engine::render::brush& b) {
    if (ad_stand_ins* ads = find_ad_stand_ins(w)) {
        draw_ads(ads->display(), ads->settings(), b);
    }
}

// Taking the press and acting on it are separate: a press on a banner, or beside a full-screen
// ad's button, returns true with no further effect, so the caller knows not to pass it on to the
// game. The top ad is looked up only after the list is known not to be empty.
bool world_ads_take_press(engine::world& w, engine::vec2 point) {
    ad_stand_ins* ads = find_ad_stand_ins(w);
    if (ads == nullptr || !ad_takes_press(ads->display(), point)) {
        return false;
    }
    if (!ads->display().full_screen.empty()) {
        switch (full_screen_press(ads->display().full_screen.back(), ads->settings(), point)) {
        case full_screen_button::close:
            // Close and skip both go through close_top and differ only in the flag: true for a
            // closed interstitial, false for a skipped rewarded ad.
            ads->screen().close_top(true);
            break;
        case full_screen_button::skip:
            ads->screen().close_top(false);
            break;
        case full_screen_button::none:
            break;
        }
    }
    return true;
}

} // namespace sdk
