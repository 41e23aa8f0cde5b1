#pragma once

#include "engine/world_fwd.hpp"
#include "geometry/vec2.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

// The line the player's car drives through a level, marking where its rear right wheel slid:
// the picture of a run that `velmaro --trace` writes, to tune the handling by eye.
class path_trace {
public:
    struct point {
        geometry::vec2d at;
        bool sliding = false;
    };

    // Notes where the level's car is now; call once a frame.
    void record(const engine::world& w);
    const std::vector<point>& points() const { return points_; }
    const std::string& scene() const { return scene_; }
    // The level's track with the path over it, as a PNG; throws std::runtime_error naming the
    // file or the scene when there is nothing to draw or it cannot be written.
    void write_picture(const std::filesystem::path& file) const;

private:
    std::vector<point> points_;
    std::string scene_;
};

} // namespace content
