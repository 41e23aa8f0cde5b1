/*
 * Collects a frame's triangles, texts and discs in separate vectors, while items_ records the
 * order to paint them in. Neighbouring triangles or discs share one growing item, and another kind
 * in between starts a new one, so the order holds.
 */
#include "engine/render/draw_list.hpp"

#include <cmath>

namespace engine::render {

void draw_list::clear(color background) {
    background_ = background;
    vertices_.clear();
    texts_.clear();
    discs_.clear();
    items_.clear();
    // The ground layer does not outlast a clear; it has to be set again after it.
    ground_.reset();
}

void draw_list::add_triangle(vertex a, vertex b, vertex c) {
    if (items_.empty() || items_.back().what != draw_item::kind::triangles) {
        items_.push_back({draw_item::kind::triangles, vertices_.size(), 0});
    }
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    items_.back().count += 3;
}

void draw_list::add_soft_disc(soft_disc d) {
    if (items_.empty() || items_.back().what != draw_item::kind::soft_discs) {
        items_.push_back({draw_item::kind::soft_discs, discs_.size(), 0});
    }
    discs_.push_back(d);
    ++items_.back().count;
}

// Appends 3 * sides vertices without emptying out. The last step's angle is a full turn, which
// closes the fan.
void soft_disc_triangles(const soft_disc& d, std::vector<vertex>& out) {
    const color rim{d.tint.r, d.tint.g, d.tint.b, 0};
    vec2 previous{d.centre.x + d.radius, d.centre.y};
    for (int i = 1; i <= d.sides; ++i) {
        const float a = two_pi * static_cast<float>(i) / static_cast<float>(d.sides);
        const vec2 next{d.centre.x + d.radius * std::cos(a), d.centre.y + d.radius * std::sin(a)};
        out.push_back({d.centre, d.tint});
        out.push_back({previous, rim});
        out.push_back({next, rim});
        previous = next;
    }
}

void draw_list::add_text(text_item t) {
    // Runs before the push, while size() is still the new text's index.
    items_.push_back({draw_item::kind::text, texts_.size(), 0});
    texts_.push_back(std::move(t));
}

} // namespace engine::render
