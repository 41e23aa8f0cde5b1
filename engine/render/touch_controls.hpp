#pragma once

#include "engine/input.hpp"
#include "engine/ui.hpp"

#include <vector>

namespace engine::render {

// The on-screen driving pads, in layout units: steering in the bottom-left corner, throttle,
// brake and handbrake in the bottom-right one.
enum class touch_pad { steer_left, steer_right, brake, throttle, handbrake };

struct touch_pad_place {
    touch_pad pad;
    rect area;
};

const std::vector<touch_pad_place>& touch_pads();

// The driving axes of the fingers now on the screen (layout points).
// The picture of the book a pad wears; the handbrake's is a lever, unlike the pause button.
const char* pad_picture(touch_pad p);

driving_axes touch_axes(const std::vector<vec2>& fingers);

} // namespace engine::render
