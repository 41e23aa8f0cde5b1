/*
 * Draws tracks into small pictures and reads single pixels back at known world positions. The
 * helper pixel_at goes through the picture's own frame, so drawing and checking share one mapping
 * from metres to pixels. Other tests check that the walls fit, that a path is painted over the
 * track and that a zero width is refused.
 */
#include "content/art/track_picture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using engine::color;
using geometry::vec2d;

color pixel_at(const content::track_picture& picture, geometry::vec2d world) {
    const geometry::vec2d p = picture.frame.to_pixel(world);
    // Rounding down picks the pixel that contains the point: 12.7 falls in pixel 12. A plain cast
    // would turn -0.4 into 0 and hide a point outside the picture.
    return picture.pixels.at(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

TEST(TrackPicture, ShowsSurfaceGroundStartAndFlags) {
    const content::track oval = content::load_track("Level0");
    const auto picture = content::draw_track(oval, 800, 600);
    ASSERT_EQ(picture.pixels.width(), 800);
    ASSERT_EQ(picture.pixels.height(), 600);
    // Each pixel takes four bytes.
    ASSERT_EQ(picture.pixels.bytes().size(), 800u * 600u * 4u);
    EXPECT_EQ(picture.pixels.at(0, 0), oval.data.theme.ground);

    const double gate_spacing = oval.geometry.line.length() / 70.0;
    // Halfway between checkpoints 35 and 36, clear of anything drawn at a checkpoint, so the bare
    // asphalt should show.
    const geometry::vec2d between_gates = oval.geometry.line.point_at(35.5 * gate_spacing);
    EXPECT_EQ(pixel_at(picture, between_gates), oval.data.theme.asphalt);
    EXPECT_EQ(pixel_at(picture, oval.geometry.player_start.position), content::player_start_colour);

    const content::track flags = content::load_track("Level2");
    const auto flag_picture = content::draw_track(flags, 800, 600);
    for (const auto& flag : flags.geometry.flags) {
        EXPECT_EQ(pixel_at(flag_picture, flag.position), content::flag_colour);
    }
    // The opponent's start is dereferenced unchecked, so Level2 has to stay a level with an
    // opponent.
    EXPECT_EQ(pixel_at(flag_picture, flags.geometry.opponent_start->position),
              content::opponent_start_colour);
}

TEST(TrackPicture, FitsTheWholeTrackInside) {
    const content::track track = content::load_track("Level9");
    const auto picture = content::draw_track(track, 300, 200);
    // The walls lie outside the road surface, so if they fit, the surface does too.
    for (const auto* wall : {&track.geometry.left_wall, &track.geometry.right_wall}) {
        for (const geometry::vec2d p : *wall) {
            const geometry::vec2d px = picture.frame.to_pixel(p);
            ASSERT_GE(px.x, 0.0);
            ASSERT_GE(px.y, 0.0);
            ASSERT_LE(px.x, 300.0);
            ASSERT_LE(px.y, 200.0);
        }
    }
}

TEST(TrackPicture, DrawsAPathOverTheTrack) {
    const content::track oval = content::load_track("Level0");
    auto picture = content::draw_track(oval, 400, 400);
    const auto& line = oval.geometry.line;
    std::vector<geometry::vec2d> path;
    // The path covers s from 100 to 140 m, 2 m left of the line. Below, 120 lies in its middle and
    // must be red, while 200 is 60 m past its end and must not be.
    for (double s = 100.0; s <= 140.0; s += 2.0) {
        path.push_back(line.offset_point_at(s, 2.0));
    }
    constexpr color red{1, 0, 0, 1};
    content::draw_path(picture, path, 3.0, red);
    EXPECT_EQ(pixel_at(picture, line.offset_point_at(120.0, 2.0)), red);
    EXPECT_NE(pixel_at(picture, line.offset_point_at(200.0, 2.0)), red);
}

TEST(TrackPicture, RefusesAnEmptyPicture) {
    const content::track oval = content::load_track("Level0");
    EXPECT_THROW(static_cast<void>(content::draw_track(oval, 0, 100)), std::invalid_argument);
}

} // namespace
