#pragma once

#include "engine/math.hpp"
#include "engine/ui.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

// A corner of a coloured triangle, in layout units (the 1920x1080 canvas, y down).
struct vertex {
    vec2 position;
    color tint;
};

struct text_item {
    std::string value;
    color tint;
    float size = 40;
    text_align align = text_align::center;
    bool bold = false;
    rect area;
};

// A disc fading from its tint at the centre to transparent at its rim (smoke), in layout units.
// A device may draw it as a picture of one, or as the fan of `sides` triangles it stands for.
struct soft_disc {
    vec2 centre;
    float radius = 0;
    color tint;
    int sides = 8;
};

// The fan of triangles a soft disc stands for.
void soft_disc_triangles(const soft_disc& d, std::vector<vertex>& out);

// One step of a frame's drawing: a run of triangles, a text or a run of soft discs.
struct draw_item {
    enum class kind { triangles, text, soft_discs };
    kind what = kind::triangles;
    std::size_t first = 0; // first vertex, the index of the text, or the first disc
    std::size_t count = 0; // vertices or discs of the run
};

// The still shapes under everything else, drawn once in ground space: the canvas as a camera at
// the world's origin with the rendering camera's turn and zoom sees it. Each frame only moves
// it, so a device may keep it as a picture.
struct ground_layer {
    const std::vector<vertex>* triangles = nullptr;
    // Differs whenever the triangles do.
    std::uint64_t version = 0;
    // What shows where no triangle lies.
    color background;
    // Where ground space's origin lies on the canvas this frame.
    vec2 offset;
};

// Everything one frame draws, in order, independent of the device that paints it: the
// background, the ground layer if there is one, then the items.
class draw_list {
public:
    // Empties the list; the canvas starts out filled with the background colour.
    void clear(color background = color::black());
    color background() const { return background_; }
    void set_background(color c) { background_ = c; }
    void add_triangle(vertex a, vertex b, vertex c);
    void add_text(text_item t);
    void add_soft_disc(soft_disc d);
    void set_ground(ground_layer g) { ground_ = g; }
    const std::optional<ground_layer>& ground() const { return ground_; }

    const std::vector<vertex>& vertices() const { return vertices_; }
    const std::vector<text_item>& texts() const { return texts_; }
    const std::vector<soft_disc>& soft_discs() const { return discs_; }
    const std::vector<draw_item>& items() const { return items_; }

private:
    color background_ = color::black();
    std::vector<vertex> vertices_;
    std::vector<text_item> texts_;
    std::vector<soft_disc> discs_;
    std::vector<draw_item> items_;
    std::optional<ground_layer> ground_;
};

} // namespace engine::render
