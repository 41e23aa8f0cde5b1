#include "content/art/track_pictures.hpp"

#include <algorithm>

namespace content {

namespace {

// Room kept free around the drawing, as a share of the picture.
constexpr double picture_margin = 0.1;
// Every n-th centre-line sample is enough for a map.
constexpr std::size_t map_sample_step = 4;
constexpr engine::color map_line{0.92f, 0.94f, 1, 0.95f};
// The start: not in any car's colour, so the map's car dots are never taken for it.
constexpr engine::color start_dot{0.3f, 1, 0.9f, 1};

engine::line_picture track_map(const track& t) {
    const map_projection place(t);
    const auto& samples = t.geometry.line.samples();
    engine::line_picture map;
    map.color = map_line;
    map.dot_color = start_dot;
    std::vector<engine::vec2> line;
    for (std::size_t i = 0; i < samples.size(); i += map_sample_step) {
        line.push_back(place(samples[i].point));
    }
    map.strokes.push_back(std::move(line));
    map.dots.push_back(place(samples.front().point));
    return map;
}

} // namespace

map_projection::map_projection(const track& t) {
    const auto& samples = t.geometry.line.samples();
    min_x_ = samples.front().point.x;
    double max_x = min_x_;
    double min_y = samples.front().point.y;
    max_y_ = min_y;
    for (const auto& s : samples) {
        min_x_ = std::min(min_x_, s.point.x);
        max_x = std::max(max_x, s.point.x);
        min_y = std::min(min_y, s.point.y);
        max_y_ = std::max(max_y_, s.point.y);
    }
    // One scale for both axes keeps the track's shape; the drawing is centred.
    const double span = std::max(max_x - min_x_, max_y_ - min_y);
    scale_ = (1 - 2 * picture_margin) / span;
    left_ = 0.5 - (max_x - min_x_) * scale_ / 2;
    top_ = 0.5 - (max_y_ - min_y) * scale_ / 2;
}

engine::vec2 map_projection::operator()(geometry::vec2d world) const {
    // The world's y runs up, the picture's down.
    return {static_cast<float>(left_ + (world.x - min_x_) * scale_),
            static_cast<float>(top_ + (max_y_ - world.y) * scale_)};
}

void add_track_pictures(engine::picture_book& book) {
    for (int level = 0; level < track_count; ++level) {
        const std::string scene = track_scene_name(level);
        // Each reads and checks its track file: made when a map is first shown, not at the start.
        book.add_made_later("track:" + scene,
                            [scene] { return engine::picture{track_map(load_track(scene))}; });
    }
}

} // namespace content
