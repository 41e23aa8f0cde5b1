#pragma once

#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/ui.hpp"

#include <functional>

namespace engine {
class world;
}

namespace engine::render {

// Where the mouse or a finger is, in layout units, for hovered and pressed buttons.
struct pointer_state {
    bool present = false;
    vec2 position;
    bool held = false;
};

// The rectangle of option i of a dropdown whose box is `box`: a list below the box, or above it
// when it would run off the bottom of the canvas.
rect dropdown_option_rect(rect box, int index, int count);

// The pointer's part of the user interface that the engine leaves to the window: opening a
// dropdown's list and choosing from it. Other presses go on to the engine's buttons.
class ui_pointer {
public:
    // Handles a press at a layout point; true when a dropdown took it.
    bool press(world& w, vec2 point);

    const dropdown* open_dropdown() const { return open_.get(); }
    // Something drawn over the whole interface (the ad stand-ins) gets each press first; it
    // returns true to keep it.
    void set_press_hook(std::function<bool(world&, vec2)> hook) { hook_ = std::move(hook); }

    pointer_state pointer;

private:
    handle<dropdown> open_;
    std::function<bool(world&, vec2)> hook_;
};

} // namespace engine::render
