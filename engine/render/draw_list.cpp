#include "engine/render/draw_list.hpp"

namespace engine::render {

void draw_list::clear(color background) {
    background_ = background;
    vertices_.clear();
    texts_.clear();
    items_.clear();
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

void draw_list::add_text(text_item t) {
    items_.push_back({draw_item::kind::text, texts_.size(), 0});
    texts_.push_back(std::move(t));
}

} // namespace engine::render
