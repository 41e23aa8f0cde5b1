/*
 * Fits the canvas by the smaller of the width and height ratios, splitting the leftover space
 * evenly between opposite sides.
 */
#include "engine/backend/sdl/letterbox.hpp"

#include "engine/ui.hpp"

#include <algorithm>

namespace engine::sdl {

letterbox letterbox::fit(int width, int height) {
    // At least 1, so the scale to_layout divides by is never zero.
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    const float scale = std::min(w / layout_width, h / layout_height);
    return {(w - layout_width * scale) / 2, (h - layout_height * scale) / 2, scale};
}

} // namespace engine::sdl
