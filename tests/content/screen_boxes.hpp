#pragma once

// Rectangles of a screen as a window of a given size shows them, for the layout tests.

#include "engine/backend/sdl/letterbox.hpp"
#include "engine/game_object.hpp"
#include "engine/ui.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace content::test {

struct window_size {
    int width;
    int height;
};
// From the smallest window the game supports to a large desktop one.
inline constexpr std::array<window_size, 4> window_sizes{
    {{800, 450}, {1280, 720}, {1920, 1080}, {2560, 1440}}};
// Every size a dialogue must fit: the windows and a phone's page either way up.
inline constexpr std::array<window_size, 6> dialogue_window_sizes{
    {{800, 450}, {1280, 720}, {1920, 1080}, {2560, 1440}, {390, 844}, {844, 390}}};
// Where touch pads show: a 16:9 screen and a phone's page held upright.
inline constexpr std::array<window_size, 2> touch_window_sizes{{{1280, 720}, {390, 844}}};

// Whole pixels a layout rectangle covers in the window: rounded outward, so two rectangles that
// share a pixel are caught.
struct pixel_box {
    int left;
    int top;
    int right; // one past
    int bottom;
};

inline pixel_box pixels_of(engine::rect r, window_size size) {
    const auto box = engine::sdl::letterbox::fit(size.width, size.height);
    const engine::vec2 a = box.to_pixels({r.x, r.y});
    const engine::vec2 b = box.to_pixels({r.x + r.width, r.y + r.height});
    return {static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
            static_cast<int>(std::ceil(b.x)), static_cast<int>(std::ceil(b.y))};
}

inline bool overlap(pixel_box a, pixel_box b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A named layout rectangle.
using named_area = std::pair<std::string, engine::rect>;

inline named_area area_of(const engine::game_object& o) {
    return {o.name(), o.get<engine::ui_rect>()->absolute()};
}

} // namespace content::test
