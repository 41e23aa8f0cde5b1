#pragma once

#include "engine/backend/sdl/key_bindings.hpp"
#include "engine/backend/sdl/letterbox.hpp"
#include "engine/input.hpp"
#include "engine/render/ui_pointer.hpp"

#include <SDL.h>
#include <map>
#include <set>
#include <vector>

namespace engine {
class world;
}

namespace engine::sdl {

// Where window pixels land on the canvas: the letterbox and the ratio of drawn pixels to the
// window's own coordinates (they differ on high-density screens).
struct window_geometry {
    letterbox box;
    float pixels_per_point_x = 1;
    float pixels_per_point_y = 1;
    int width_points = 1;
    int height_points = 1;
};

// Window requests read from the events of a frame.
struct window_requests {
    bool quit = false;
    bool fullscreen = false;
    bool screenshot = false;
};

// Turns SDL's keyboard, mouse, touch and game controller events into the engine's frame input:
// key edges, presses on the canvas, driving axes. Controllers are opened and closed as they are
// plugged in and out. Camera and respawn keys are reported as engine keys for the game to map.
class input_reader {
public:
    explicit input_reader(key_bindings keys) : keys_(std::move(keys)) {}
    ~input_reader();
    input_reader(const input_reader&) = delete;
    input_reader& operator=(const input_reader&) = delete;

    // pointer: the renderer's pointer, which also takes presses that open or pick from a
    // dropdown before they reach the engine's buttons.
    void handle(const SDL_Event& e, world& w, const window_geometry& g,
                render::ui_pointer& pointer);
    // This frame's input; edges are cleared for the next frame.
    frame_input take_frame();
    window_requests take_requests();

    bool touch_mode() const { return touch_mode_; }
    std::vector<vec2> fingers() const;
    std::size_t controllers() const { return pads_.size(); }
    // Before SDL's controller support shuts down.
    void close_controllers();

private:
    void key_event(const SDL_KeyboardEvent& k, bool text_entry);
    // Returns true when the press lands on a driving pad, where it drives instead.
    bool press(world& w, vec2 layout, render::ui_pointer& pointer, bool by_touch);
    driving_axes axes() const;

    key_bindings keys_;
    std::set<SDL_Keycode> held_;
    std::map<SDL_FingerID, vec2> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    frame_input frame_;
    window_requests requests_;
    bool touch_mode_ = false;
};

// The layout point of a window point (SDL's window coordinates).
vec2 window_to_layout(const window_geometry& g, float x, float y);

} // namespace engine::sdl
