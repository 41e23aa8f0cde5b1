// The window's frame time and start-up time: two cars drifting round an oval with skid marks and
// smoke at quality 5 in a 1280x720 window, frames unpaced so their cost shows. Run it under
// `xvfb-run -a` where there is no display; an argument picks another quality level. Prints the
// median frame time over the frames after the first second, and the time from start to the
// first frame on the screen.

#include "engine/backend/sdl/window_app.hpp"
#include "tests/render/test_scenes.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

constexpr int window_width = 1280;
constexpr int window_height = 720;
constexpr unsigned long long measured_frames = 900;
constexpr std::size_t warm_up_frames = 60;
constexpr float lap_radians_per_second = 0.5f;
constexpr float drift_degrees = 25;
constexpr float radius_x = 38;
constexpr float radius_y = 20;

// Drives a car round the oval, sideways, with its marks and smoke on.
class oval_driver : public engine::component {
public:
    oval_driver(render_scenes::car_parts parts, float start)
        : parts_(std::move(parts)), angle_(start) {}

    void start() override {
        for (auto* t : parts_.trails) {
            t->emitting = true;
        }
        for (auto* e : parts_.smoke) {
            e->emitting = true;
        }
    }
    void update() override {
        angle_ += lap_radians_per_second * world().delta_time();
        const float x = radius_x * std::cos(angle_);
        const float y = radius_y * std::sin(angle_);
        const float heading = std::atan2(radius_y * std::cos(angle_), -radius_x * std::sin(angle_));
        object().set_position({x, y, 0});
        object().set_rotation(heading / engine::degrees_to_radians - 90 + drift_degrees);
    }

private:
    render_scenes::car_parts parts_;
    float angle_;
};

} // namespace

int main(int argc, char** argv) {
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::world w(
        {std::filesystem::temp_directory_path() / "velmaro_window_bench", false, 0, false});
    w.platform().set_quality_level(argc > 1 ? std::atoi(argv[1]) : engine::max_quality_level);
    render_scenes::build_track(w);
    render_scenes::add_camera(w, {0, 0, 0}, 24);
    const engine::color paints[] = {{0.9f, 0.15f, 0.1f, 1}, {0.1f, 0.35f, 0.9f, 1}};
    for (int i = 0; i < 2; ++i) {
        auto parts = render_scenes::build_car(w, {0, 0, 0}, 0, paints[i]);
        parts.root->add<oval_driver>(parts, 0.4f * static_cast<float>(i));
    }
    engine::sdl::window_settings s;
    s.width = window_width;
    s.height = window_height;
    s.frames = measured_frames;
    s.paced = false;
    std::string why;
    auto app = engine::sdl::window_app::open(w, s, why);
    if (!app) {
        std::cerr << "window_bench: no window (" << why << "); run it under xvfb-run -a\n";
        return 1;
    }
    const double setup_ms =
        std::chrono::duration<double, std::milli>(app->opened_at() - started).count();
    app->run();
    std::vector<double> frames = app->stats().frame_ms;
    if (frames.size() <= warm_up_frames) {
        std::cerr << "window_bench: too few frames\n";
        return 1;
    }
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(warm_up_frames));
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p95 = frames[frames.size() * 95 / 100];
    std::cout << "renderer: " << app->renderer_name() << "\n"
              << "median frame time at " << window_width << "x" << window_height << ", quality "
              << w.platform().quality_level() << ", two cars: " << median << " ms (95th percentile "
              << p95 << " ms, " << frames.size() << " frames)\n"
              << "start-up to the first drawn frame: " << setup_ms + app->stats().startup_ms
              << " ms\n";
    return 0;
}
