#pragma once

#include "engine/backend/sdl/software_frame.hpp"
#include "engine/frame_renderer.hpp"
#include "engine/log.hpp"

#include <filesystem>
#include <map>

namespace engine::sdl {

// Draws chosen frames of a run without a window into PNG files, with the software renderer:
// the world's renderer for headless runs (skid marks and smoke build up on every frame).
class frame_screenshots : public frame_renderer {
public:
    static constexpr int default_width = 1280;
    static constexpr int default_height = 720;

    explicit frame_screenshots(std::map<unsigned long long, std::filesystem::path> shots,
                               int width = default_width, int height = default_height);
    ~frame_screenshots() override;
    frame_screenshots(const frame_screenshots&) = delete;
    frame_screenshots& operator=(const frame_screenshots&) = delete;

    void render(world& w) override;
    render::scene_painter& scene() { return frame_.scene(); }
    // Frames whose picture could not be written (each logged with the system's reason).
    int failed_writes() const { return failed_writes_; }

private:
    std::map<unsigned long long, std::filesystem::path> shots_;
    software_frame frame_;
    engine::log* log_ = nullptr;
    int failed_writes_ = 0;
};

} // namespace engine::sdl
