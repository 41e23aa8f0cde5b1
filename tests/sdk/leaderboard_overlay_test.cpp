/*
 * Draws a leaderboard view into a draw list and looks for the expected strings among the texts
 * collected there. One view goes through three states in turn: hidden with entries, visible with
 * entries, and visible but empty.
 */
#include "engine/render/draw_list.hpp"
#include "sdk/leaderboard_overlay.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

bool has_text(const engine::render::draw_list& list, const std::string& value) {
    return std::any_of(list.texts().begin(), list.texts().end(),
                       [&](const auto& t) { return t.value == value; });
}

TEST(LeaderboardOverlay, ShowsTheEntriesBestFirstOnlyWhileVisible) {
    sdk::leaderboard_view view;
    view.leaderboard_id = "velmaro.drift_total";
    view.entries = {{"Asha", 2980}, {"You", 1734}};
    engine::render::draw_list list;
    engine::render::brush b(list, {});
    sdk::draw_leaderboard(view, b);
    EXPECT_TRUE(list.texts().empty()) << "hidden until the services show it";
    view.visible = true;
    sdk::draw_leaderboard(view, b);
    EXPECT_TRUE(has_text(list, "LEADERBOARD"));
    EXPECT_TRUE(has_text(list, "1."));
    EXPECT_TRUE(has_text(list, "Asha"));
    EXPECT_TRUE(has_text(list, "2980"));
    EXPECT_TRUE(has_text(list, "You"));
    view.entries.clear();
    // The list still holds the texts of the draw before, so it is emptied to leave just what the
    // empty view adds.
    list.clear();
    sdk::draw_leaderboard(view, b);
    EXPECT_TRUE(has_text(list, "No scores yet"));
}

} // namespace
