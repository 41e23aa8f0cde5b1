#pragma once

#include "engine/render/brush.hpp"

#include <string_view>
#include <vector>

namespace engine::render {

// The built-in pictures images can name (letter case ignored): "circle", "rounded", "arrow_left",
// "arrow_right", "arrow_up", "arrow_down", "lock", "star", "coin", "flag", "pause", "play",
// "check", "cross", "car". Draws the picture fitted into r and returns true, or returns false
// for a name it does not know.
bool draw_sprite(brush& b, std::string_view name, rect r, color tint);

// The names draw_sprite knows.
const std::vector<std::string_view>& sprite_names();

} // namespace engine::render
