#pragma once

#include "engine/log.hpp"

#include <SDL.h>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine::sdl {

enum class action {
    throttle,
    brake,
    steer_left,
    steer_right,
    handbrake,
    back,
    camera,
    respawn,
    confirm,
    fullscreen,
    screenshot,
    erase,
};
constexpr std::size_t action_count = 12;

// The file in the data directory that rebinds keys: "action=KeyName" lines, several keys
// separated by commas ("throttle=Up,W"), '#' starts a comment.
constexpr const char* key_bindings_file = "keys.txt";

// Which keys do what. Defaults: arrows and WASD drive, Space is the handbrake, Escape goes
// back, C the camera, R respawn, Enter confirms, F11 full screen, F12 a screenshot, Backspace
// erases a typed character.
class key_bindings {
public:
    key_bindings();

    // Applies the lines of a bindings text; a line it cannot read is logged as an error naming
    // the source, the line and what was wrong, and that action keeps its keys.
    void apply(std::string_view text, std::string_view source, engine::log& log);
    // Applies the bindings file of the data directory if there is one.
    void load(const std::filesystem::path& data_dir, engine::log& log);

    bool is(action a, SDL_Keycode key) const;
    const std::vector<SDL_Keycode>& keys(action a) const {
        return keys_[static_cast<std::size_t>(a)];
    }

    static std::string_view name_of(action a);

private:
    std::array<std::vector<SDL_Keycode>, action_count> keys_;
};

} // namespace engine::sdl
