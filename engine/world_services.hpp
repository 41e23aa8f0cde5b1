#pragma once

#include "engine/audio.hpp"
#include "engine/events.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/preferences.hpp"
#include "engine/world_config.hpp"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// What the running world offers beyond its objects: the services, the frame's clock and the
// scene's name. Most components need only these, so they have a header of their own and do not
// depend on the world's machinery (engine/world.hpp); a component reaches them as services().
class world_services {
public:
    world_services(const world_services&) = delete;
    world_services& operator=(const world_services&) = delete;

    engine::log& log() { return log_; }
    engine::preferences& preferences() { return *preferences_; }
    engine::input& input() { return input_; }
    const engine::input& input() const { return input_; }
    audio_system& audio() { return audio_; }
    engine::platform& platform() { return platform_; }
    event_stream& events() { return events_; }
    const std::filesystem::path& data_dir() const { return config_.data_dir; }
    // False once this world may not write its data directory (another game owns it, or whether
    // one does cannot be told): nothing is written there from then on, changes live in memory.
    bool data_dir_writable() const { return data_dir_unwritten_why_.empty(); }
    const std::string& why_data_dir_unwritten() const { return data_dir_unwritten_why_; }
    void leave_data_dir_unwritten(std::string why);
    const std::string& title() const { return config_.title; }

    unsigned long long frame_count() const { return frame_; }
    float time_scale() const { return time_scale_; }
    // Negative, NaN and infinite scales read as 0 (paused).
    void set_time_scale(float scale) {
        time_scale_ = std::isfinite(scale) && scale > 0 ? scale : 0;
    }
    float delta_time() const { return delta_time_; }
    float unscaled_delta_time() const { return unscaled_delta_time_; }
    double time() const { return scaled_time_; }

    const std::string& active_scene_name() const { return active_scene_name_; }
    int active_scene_index() const { return active_scene_index_; }

protected:
    explicit world_services(world_config config);
    ~world_services() = default;

    world_config config_;
    engine::log log_;
    std::unique_ptr<engine::preferences> preferences_;
    engine::input input_;
    audio_system audio_;
    engine::platform platform_;
    event_stream events_;

    unsigned long long frame_ = 0;
    float time_scale_ = 1;
    float delta_time_ = 0;
    float unscaled_delta_time_ = 0;
    double scaled_time_ = 0;

    std::string active_scene_name_;
    int active_scene_index_ = -1;
    std::string data_dir_unwritten_why_;
};

} // namespace engine
