#pragma once

#include "content/art/raster.hpp"
#include "content/tracks/track.hpp"
#include "geometry/vec2.hpp"

#include <span>

namespace content {

// Maps world metres (y up) to picture pixels (y down).
struct picture_frame {
    double pixels_per_metre = 1.0;
    geometry::vec2d world_top_left; // the world point at pixel corner (0, 0)

    geometry::vec2d to_pixel(geometry::vec2d world) const {
        return {(world.x - world_top_left.x) * pixels_per_metre,
                (world_top_left.y - world.y) * pixels_per_metre};
    }
};

inline constexpr engine::color player_start_colour = engine::color::from_bytes(40, 120, 255);
inline constexpr engine::color opponent_start_colour = engine::color::from_bytes(235, 70, 40);
inline constexpr engine::color flag_colour = engine::color::from_bytes(255, 215, 0);

struct track_picture {
    engine::rgba_image pixels;
    picture_frame frame;
};

// A top view of the track fitted into width x height pixels: surface, kerbs, walls, the
// checkpoints, the start/finish line, the flags and the cars' start places.
track_picture draw_track(const track& shown, int width, int height);

// Draws a world-space path over a picture, e.g. the line a car drove.
void draw_path(track_picture& picture, std::span<const geometry::vec2d> path, double thickness_px,
               engine::color colour);

} // namespace content
