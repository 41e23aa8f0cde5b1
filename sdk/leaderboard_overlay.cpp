/*
 * Draws the ads and the leaderboard screen over the game and offers presses to them. Both world
 * functions deal with the ads first and then look up the services in the world again, so nothing
 * is kept here between calls. Visibility lives in the services' view: drawing only reads it, and a
 * press that reaches an open leaderboard resets it.
 */
#include "sdk/leaderboard_overlay.hpp"

#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "sdk/ad_overlay.hpp"

#include <algorithm>
#include <string>

namespace sdk {

namespace {

constexpr engine::color shade{0, 0, 0, 0.7f};
constexpr engine::color sheet{0.96f, 0.97f, 1, 1};
constexpr engine::color ink{0.12f, 0.12f, 0.16f, 1};
constexpr engine::color header{0.13f, 0.55f, 0.3f, 1};
constexpr engine::color stripe{0.88f, 0.91f, 0.97f, 1};
constexpr engine::color on_header{1, 1, 1, 1};
constexpr engine::rect sheet_area{460, 110, 1000, 860};
constexpr float header_height = 130;
constexpr float row_height = 62;
constexpr float row_text = 36;
// Ten rows of 62 start at y 260 (110 + 130 + 20) and end at 880, just above the closing hint at
// 900. An eleventh would run into the hint, so a change to the sheet, the header or the row height
// needs this sum again.
constexpr std::size_t rows_shown = 10;

void text(engine::render::brush& b, std::string value, engine::rect area, float size,
          engine::text_align align, engine::color tint, bool bold = false) {
    b.list().add_text({std::move(value), tint, size, align, bold, area});
}

// Takes the first one found. Null is an ordinary result for a world without the services, and both
// callers check for it.
game_services_stand_in* services(engine::world& w) {
    auto found = w.find_components<game_services_stand_in>();
    return found.empty() ? nullptr : found.front();
}

} // namespace

void draw_leaderboard(const leaderboard_view& view, engine::render::brush& b) {
    if (!view.visible) {
        return;
    }
    const engine::rect& s = sheet_area;
    // Painted from back to front: the shade over the whole layout, then the sheet, then its
    // header, with the texts last.
    b.fill_rect({0, 0, engine::layout_width, engine::layout_height}, shade);
    b.fill_rect(s, sheet);
    b.fill_rect({s.x, s.y, s.width, header_height}, header);
    text(b, "LEADERBOARD", {s.x, s.y + 14, s.width, 70}, 54, engine::text_align::center, on_header,
         true);
    text(b, view.leaderboard_id + "  -  local test service", {s.x, s.y + 80, s.width, 40}, 28,
         engine::text_align::center, on_header);
    float y = s.y + header_height + 20;
    const std::size_t shown = std::min(view.entries.size(), rows_shown);
    for (std::size_t i = 0; i < shown; ++i) {
        // Stripes the second, fourth and later even ranks, before the row's texts so that they
        // stay on top.
        if (i % 2 == 1) {
            b.fill_rect({s.x + 30, y, s.width - 60, row_height}, stripe);
        }
        const auto& e = view.entries[i];
        text(b, std::to_string(i + 1) + ".", {s.x + 50, y, 90, row_height}, row_text,
             engine::text_align::left, ink, true);
        text(b, e.player, {s.x + 150, y, 500, row_height}, row_text, engine::text_align::left, ink);
        text(b, std::to_string(e.score), {s.x + 600, y, 340, row_height}, row_text,
             engine::text_align::right, ink, true);
        y += row_height;
    }
    if (shown == 0) {
        text(b, "No scores yet", {s.x, y + 40, s.width, row_height}, row_text,
             engine::text_align::center, ink);
    }
    text(b, "Tap to close", {s.x, s.y + s.height - 70, s.width, 50}, 30, engine::text_align::center,
         ink);
}

void draw_world_overlays(engine::world& w, engine::render::brush& b) {
    draw_world_ads(w, b);
    if (auto* gs = services(w)) {
        draw_leaderboard(gs->view(), b);
    }
}

bool world_overlays_take_press(engine::world& w, engine::vec2 point) {
    if (world_ads_take_press(w, point)) {
        return true;
    }
    auto* gs = services(w);
    // The point is not tested: while the screen is open, a press anywhere closes it and is kept
    // from the game.
    if (gs != nullptr && gs->view().visible) {
        gs->hide_leaderboard();
        return true;
    }
    return false;
}

} // namespace sdk
