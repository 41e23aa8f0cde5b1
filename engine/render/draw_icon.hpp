#pragma once

#include "engine/render/brush.hpp"

#include <string_view>

namespace engine {
struct icon;
}

namespace engine::render {

// Draws the icon fitted into r: kept square and centred, or stretched over r when it fills.
void draw_icon(brush& b, const icon& drawing, rect r, color tint);

// Draws the icon of that name from the brush's picture book fitted into r and returns true, or
// returns false when the brush has no book or the book no icon of that name.
bool draw_icon(brush& b, std::string_view name, rect r, color tint);

} // namespace engine::render
