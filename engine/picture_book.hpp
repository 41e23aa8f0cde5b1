#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A line drawing that images can name as their sprite: strokes with coordinates from 0 to 1
// across the image's rectangle (y down), drawn in the picture's colour.
struct line_picture {
    std::vector<std::vector<vec2>> strokes;
    bool closed = true;
    // Stroke width as a share of the rectangle's shorter side.
    float width = 0.04f;
    engine::color color = color::white();
    // Dots (a start line, a car) as points with a radius share, drawn over the strokes.
    std::vector<vec2> dots;
    float dot_radius = 0.035f;
    engine::color dot_color = color::white();
};

// Pictures a scene's data supplies by name (track maps, say), for images to show beside the
// renderer's built-in sprites.
class picture_book : public component {
public:
    std::map<std::string, line_picture, std::less<>> pictures;

    const line_picture* find(std::string_view name) const {
        auto it = pictures.find(name);
        return it == pictures.end() ? nullptr : &it->second;
    }
};

} // namespace engine
