#pragma once

#include "engine/camera.hpp"
#include "engine/math.hpp"

namespace engine::render {

// Maps world points to the layout canvas as the rendering camera sees them: top-down,
// orthographic, world +y up on the screen.
class world_view {
public:
    explicit world_view(const camera& cam);
    world_view(vec2 centre, float rotation_degrees, float half_height);

    vec2 to_layout(vec2 world) const;
    // Layout units per world unit.
    float scale() const { return scale_; }

private:
    vec2 centre_;
    float cos_;
    float sin_;
    float scale_;
};

} // namespace engine::render
