#pragma once

#include "engine/render/scene_painter.hpp"
#include "engine/rgba_image.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine::sdl {

// Draws frames of a world with SDL's software renderer into memory: no display needed, and the
// same pixels on every machine (screenshots of headless runs, golden-image tests).
class software_frame {
public:
    software_frame(int width, int height);
    ~software_frame();
    software_frame(const software_frame&) = delete;
    software_frame& operator=(const software_frame&) = delete;

    // Builds the draw list of the world as it is now and paints it.
    rgba_image draw(world& w, const render::frame_context& ctx = {});
    render::scene_painter& scene() { return scene_; }

private:
    struct impl;
    std::unique_ptr<impl> impl_;
    render::scene_painter scene_;
    render::draw_list list_;
};

} // namespace engine::sdl
