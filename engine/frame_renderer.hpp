#pragma once

namespace engine {

class world;

// Draws a frame; the window backend provides one, headless runs may too (screenshots).
class frame_renderer {
public:
    virtual ~frame_renderer() = default;
    virtual void render(world& w) = 0;
};

} // namespace engine
