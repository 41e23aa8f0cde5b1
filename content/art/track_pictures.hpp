#pragma once

#include "content/tracks/track.hpp"
#include "engine/picture_book.hpp"

namespace content {

// Where the world's points land on a track's map: 0 to 1 across the picture, y down.
class map_projection {
public:
    explicit map_projection(const track& t);
    engine::vec2 operator()(geometry::vec2d world) const;
    engine::vec2 operator()(engine::vec2 world) const {
        return (*this)(geometry::vec2d{static_cast<double>(world.x), static_cast<double>(world.y)});
    }

private:
    double min_x_ = 0;
    double max_y_ = 0;
    double scale_ = 1;
    double left_ = 0;
    double top_ = 0;
};

// A map of every shipped track, named "track:Level0".."track:Level9", for the mini-map and the
// level select's cards: the centre line fitted into the picture, the start as a dot.
void add_track_pictures(engine::picture_book& book);

} // namespace content
