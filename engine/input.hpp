#pragma once

#include "engine/math.hpp"

#include <string>
#include <vector>

namespace engine {

// Keys as the game reads them, whatever the device: previous and next browse a screen's
// choices (the steering keys, a pad's shoulder buttons and d-pad), up and down move a dialogue's
// focus (the throttle and brake keys, the d-pad); erase takes back a typed character
// (Backspace). A replay stores them by number: new keys go last.
enum class key {
    back,
    camera,
    respawn,
    confirm,
    fullscreen,
    screenshot,
    previous,
    next,
    up,
    down,
    erase
};
inline constexpr key last_key = key::erase;

// The driving controls of the player's car, each from 0 to 1 (steer from -1 left to 1 right).
struct driving_axes {
    float throttle = 0;
    float steer = 0;
    float brake = 0;
    float handbrake = 0;
};

// What a backend read for one frame.
struct frame_input {
    std::vector<key> keys_down;
    // Presses in layout coordinates (the 1920x1080 reference canvas, y down).
    std::vector<vec2> pointer_presses;
    // Buttons pressed by name (the runner's `press`); see button::answers_to.
    std::vector<std::string> named_presses;
    driving_axes axes;
    bool autopilot = false;
    bool keyboard_driver = false;
    // Above 0, the reactive driver drives, acting on what it saw this many seconds before.
    float reactive_seconds = 0;
    // Text typed on a keyboard this frame (UTF-8), while a dialogue takes text; a replay does
    // not keep it (no drive takes text).
    std::string typed_text;

    // A program drives the car this frame, not the player: its run is no player's score. A new
    // driver the runner can hand the car to belongs here too.
    bool driven_by_program() const { return autopilot || keyboard_driver || reactive_seconds > 0; }
};

// Input state of the current frame, read by components.
class input {
public:
    void begin_frame(const frame_input& in);
    // A key some dialogue's button or focus took this frame is not down for the scene behind.
    bool key_down(key k) const;
    void take_key(key k) { taken_.push_back(k); }
    bool back_key_down() const { return key_down(key::back); }
    const driving_axes& axes() const { return frame_.axes; }
    // The runner's --autopilot: the player's car is driven by the driver AI.
    bool autopilot() const { return frame_.autopilot; }
    // The runner's `drive keyboard`: a driver AI with a keyboard's limits drives it.
    bool keyboard_driver() const { return frame_.keyboard_driver; }
    // The runner's `drive reactive D`: the reactive driver's delay in seconds, 0 when it is off.
    float reactive_seconds() const { return frame_.reactive_seconds; }
    // The whole of this frame's input, as the backend gave it (a replay records it).
    const frame_input& frame() const { return frame_; }
    // A driver that reads the axes says so; while one did in the last few frames the window shows
    // its driving pads and lets touches on them drive. Outside a drive (menus, the garage, a
    // pause) the pads neither show nor cover the buttons beneath them.
    void note_driving() { frames_since_driving_ = 0; }
    bool driving() const { return frames_since_driving_ <= driving_grace_frames; }
    // A dialogue takes typed text: the keys that type a character type it and stand for no
    // other key (W is not up while a name is typed).
    void set_text_entry(bool on) { text_entry_ = on; }
    bool text_entry() const { return text_entry_; }

private:
    // The fixed physics steps skip a frame now and then (50 steps in 60 frames): a drive goes on
    // through such gaps.
    static constexpr int driving_grace_frames = 3;

    frame_input frame_;
    std::vector<key> taken_;
    int frames_since_driving_ = driving_grace_frames + 1;
    bool text_entry_ = false;
};

} // namespace engine
