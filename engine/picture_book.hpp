#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

namespace render {
class brush;
}

// A picture drawn by code into the unit square, (0, 0) top left and (1, 1) bottom right, in the
// image's colour: the game's icons.
struct icon {
    // Places a point of the unit square in the rectangle drawn into.
    using placement = std::function<vec2(vec2)>;
    // size: the side of the drawn square, for widths and radii.
    std::function<void(render::brush&, const placement& at, float size, engine::color tint)> draw;
    // Stretched over the whole rectangle (a panel) instead of kept square and centred in it.
    bool fills = false;
};

// A line drawing over the image's filled rectangle: strokes with coordinates from 0 to 1 across
// it (y down), drawn in the picture's colour.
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

// What an image's sprite can name.
struct picture {
    std::variant<icon, line_picture> look;
};

// Orders names ignoring letter case (ASCII), without copying them.
struct case_blind_less {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// The pictures the game supplies by name, which images show as their sprite and the engine's
// own widgets ask for: "rounded" (a touch pad's face), "arrow_left", "arrow_right", "arrow_up",
// "arrow_down" and "pause" (the touch pads' marks, a dropdown's arrow). Names ignore letter case.
class picture_book : public component {
public:
    using picture_maker = std::function<picture()>;

    // Adds the picture, replacing one of the same name.
    void add(std::string_view name, picture p);
    // Adds a picture that is made when it is first looked up, or by the book itself, one a
    // frame, once the first frame is on the screen: the start does not wait for pictures it
    // does not show.
    void add_made_later(std::string_view name, picture_maker make);
    const picture* find(std::string_view name) const;
    const icon* find_icon(std::string_view name) const;
    std::vector<std::string> names() const;
    // Changes with every add, so that a name looked up once can be looked up again when it does.
    std::uint64_t version() const { return version_; }
    // Pictures still to be made.
    std::size_t unmade() const { return unmade_; }

    void update() override;

private:
    struct entry {
        // Made on the first look (a lookup is const to its callers).
        mutable std::optional<picture> made;
        mutable picture_maker make;
    };
    const picture& made(const entry& e) const;

    std::map<std::string, entry, case_blind_less> pictures_;
    std::uint64_t version_ = 0;
    mutable std::size_t unmade_ = 0;
};

} // namespace engine
