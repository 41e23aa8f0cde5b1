#pragma once

#include "engine/math.hpp"

namespace engine::sdl {

// Where the 16:9 layout canvas sits in a window of any size: scaled to fit, centred, with bars
// on the two sides that are left over.
struct letterbox {
    float offset_x = 0;
    float offset_y = 0;
    // Pixels per layout unit.
    float scale = 1;

    static letterbox fit(int width, int height);
    vec2 to_pixels(vec2 layout) const {
        return {offset_x + layout.x * scale, offset_y + layout.y * scale};
    }
    vec2 to_layout(vec2 pixels) const {
        return {(pixels.x - offset_x) / scale, (pixels.y - offset_y) / scale};
    }
};

} // namespace engine::sdl
