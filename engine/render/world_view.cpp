/*
 * Turns world points into layout points: the constructor works out sine, cosine and scale once,
 * and to_layout shifts, turns and scales each point with them.
 */
#include "engine/render/world_view.hpp"

#include "engine/game_object.hpp"
#include "engine/ui.hpp"

#include <cmath>

namespace engine::render {

world_view::world_view(const camera& cam)
    : world_view(cam.object().position().xy(), cam.object().rotation(), cam.half_height) {}

// The angle is negated because the picture turns against the camera: at 90 degrees, a point
// straight up in the world lands right of centre.
world_view::world_view(vec2 centre, float rotation_degrees, float half_height)
    : centre_(centre), cos_(std::cos(-rotation_degrees * degrees_to_radians)),
      sin_(std::sin(-rotation_degrees * degrees_to_radians)),
      scale_(layout_height / (2 * half_height)) {}

vec2 world_view::to_layout(vec2 world) const {
    const float dx = world.x - centre_.x;
    const float dy = world.y - centre_.y;
    const float lx = dx * cos_ - dy * sin_;
    const float ly = dx * sin_ + dy * cos_;
    return {layout_width / 2 + lx * scale_, layout_height / 2 - ly * scale_};
}

} // namespace engine::render
