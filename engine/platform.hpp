#pragma once

#include "engine/log.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace engine {

constexpr int min_quality_level = 0;
constexpr int max_quality_level = 5;
constexpr int sleep_never = -1;
constexpr int sleep_system_setting = -2;

// What the game asks of the device: quality presets, the screen sleep timeout, random numbers,
// opening an address, quitting.
class platform {
public:
    platform(engine::log& log, bool headless) : log_(&log), headless_(headless) {}

    bool headless() const { return headless_; }

    int quality_level() const { return quality_; }
    // Levels outside 0..5 are clamped.
    void set_quality_level(int level);

    int sleep_timeout() const { return sleep_timeout_; }
    void set_sleep_timeout(int timeout) { sleep_timeout_ = timeout; }

    void seed(std::uint64_t seed) { random_.seed(seed); }
    // Uniform integer from min to max - 1 (min when max <= min).
    int random_range(int min, int max_exclusive);

    // Opens an http, https or market address in the system's browser or store. Any other
    // address is refused with an error; headless runs only log the request.
    bool open_url(std::string_view url);
    static bool is_openable_url(std::string_view url);
    // Whether url leads somewhere here: a browser page opens web addresses only (a market
    // address does nothing there), so only https ones.
    static bool can_open_url(std::string_view url);
    const std::string& last_opened_url() const { return last_url_; }

    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

private:
    engine::log* log_;
    bool headless_;
    int quality_ = 1;
    int sleep_timeout_ = sleep_system_setting;
    std::mt19937_64 random_{0};
    std::string last_url_;
    bool quit_requested_ = false;
};

} // namespace engine
