/*
 * Gathers SDL events into the input of one frame. handle() adds presses and typed text to frame_
 * and window wishes to requests_, while held keys, open controllers and driving fingers are kept
 * from frame to frame. take_frame() hands over the gathered presses, empties them and adds the
 * driving axes worked out from what is held at that moment, so the waiting events should be
 * handled before it is called. take_requests() empties the window's wishes in the same way.
 */
#include "engine/backend/sdl/input_reader.hpp"

#include "engine/game_object.hpp"
#include "engine/press_reach.hpp"
#include "engine/render/touch_controls.hpp"
#include "engine/world.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr float axis_full = 32767.0f;
constexpr float stick_dead_zone = 0.18f;
constexpr float trigger_dead_zone = 0.05f;

// Values inside the dead zone give 0 and the rest is stretched over the full range, so motion
// starts from 0 rather than with a jump. With a dead zone of 0.18, 0.59 becomes (0.59 - 0.18) /
// 0.82 = 0.5.
float stick(SDL_GameController* c, SDL_GameControllerAxis a, float dead) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / axis_full;
    if (std::fabs(v) < dead) {
        return 0;
    }
    // SDL's axis goes down to -32768, slightly past -1 after the division; the clamp takes that
    // off.
    return std::clamp((v - std::copysign(dead, v)) / (1 - dead), -1.0f, 1.0f);
}

bool pad_button(SDL_GameController* c, SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(c, b) != 0;
}

bool on_canvas(vec2 p) {
    // The left and top edges belong to the canvas, the right and bottom ones do not.
    return p.x >= 0 && p.y >= 0 && p.x < layout_width && p.y < layout_height;
}

bool on_touch_pad(vec2 p) {
    const auto& pads = render::touch_pads();
    return std::any_of(pads.begin(), pads.end(),
                       [&](const auto& pad) { return pad.area.contains(p); });
}

} // namespace

vec2 window_to_layout(const window_geometry& g, float x, float y) {
    // Events come in window points and the box works in pixels: at 2 pixels to a point, x = 100 is
    // looked up as 200.
    return g.box.to_layout({x * g.pixels_per_point_x, y * g.pixels_per_point_y});
}

input_reader::~input_reader() {
    // The handles are SDL's, so the reader must be destroyed before SDL is shut down.
    close_controllers();
}

void input_reader::close_controllers() {
    for (auto& [id, pad] : pads_) {
        SDL_GameControllerClose(pad);
    }
    pads_.clear();
}

void input_reader::key_event(const SDL_KeyboardEvent& k, bool text_entry) {
    const SDL_Keycode code = k.keysym.sym;
    if (k.type == SDL_KEYUP) {
        // Releases are taken in before any other test, so a key let go during text entry does not
        // stay held.
        held_.erase(code);
        return;
    }
    held_.insert(code);
    // The system's key repeat adds no new presses; the key is already in held_ for the axes.
    if (k.repeat != 0) {
        return;
    }
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    if (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) {
        requests_.fullscreen = true;
        // Returning here keeps Alt+Enter from also counting as a confirm.
        return;
    }
    // While a dialogue takes text, a key that types a character arrives as that text.
    constexpr SDL_Keycode first_printable = SDLK_SPACE;
    constexpr SDL_Keycode last_printable = SDLK_z;
    // The range from space to z covers letters, digits and common signs. Enter, Escape, Backspace
    // and the arrows have codes outside it, so they still work as keys in a dialogue.
    if (text_entry && code >= first_printable && code <= last_printable) {
        return;
    }
    const std::pair<action, key> edges[] = {
        {action::back, key::back},           {action::camera, key::camera},
        {action::respawn, key::respawn},     {action::confirm, key::confirm},
        {action::steer_left, key::previous}, {action::steer_right, key::next},
        {action::throttle, key::up},         {action::brake, key::down},
        {action::erase, key::erase}};
    // The loop does not stop at the first match: a key bound to two actions gives both.
    for (const auto& [a, engine_key] : edges) {
        if (keys_.is(a, code)) {
            frame_.keys_down.push_back(engine_key);
        }
    }
    if (keys_.is(action::fullscreen, code)) {
        frame_.keys_down.push_back(key::fullscreen);
        // The key goes to the world and the request to the window, so both hear of it.
        requests_.fullscreen = true;
    }
    if (keys_.is(action::screenshot, code)) {
        frame_.keys_down.push_back(key::screenshot);
        requests_.screenshot = true;
    }
}

// Returns true only for a touch that starts driving, which the caller must then follow in
// fingers_. Presses off the canvas go nowhere, and those that the pointer takes go no further.
bool input_reader::press(world& w, vec2 layout, render::ui_pointer& pointer, bool by_touch) {
    if (!on_canvas(layout) || pointer.press(w, layout)) {
        return false;
    }
    // A driving pad gets the touch only while driving and where no part of the interface wants it;
    // otherwise a button lying over a pad could not be pressed.
    if (by_touch && w.input().driving() && on_touch_pad(layout) &&
        !interface_takes_press_at(w, layout)) {
        return true;
    }
    frame_.pointer_presses.push_back(layout);
    return false;
}

void input_reader::handle(const SDL_Event& e, world& w, const window_geometry& g,
                          render::ui_pointer& pointer) {
    switch (e.type) {
    case SDL_QUIT:
        requests_.quit = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key_event(e.key, w.input().text_entry());
        break;
    case SDL_TEXTINPUT:
        if (w.input().text_entry()) {
            // Appended, since several text events can arrive before the frame is taken.
            frame_.typed_text += e.text.text;
        }
        break;
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under this id. The finger events below handle
        // them, so taking both would count a touch twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            pointer.pointer.present = true;
            pointer.pointer.position =
                window_to_layout(g, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            const vec2 p =
                window_to_layout(g, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pointer.pointer = {true, p, true};
            // The result is not needed: without by_touch, press() never returns true.
            press(w, p, pointer, false);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            // The mouse is still over the window, so only `held` changes; a lifted finger clears
            // the whole pointer.
            pointer.pointer.held = false;
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
            pointer.pointer.present = false;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: {
        touch_mode_ = true;
        // SDL gives finger positions as a share of the window: 0.5 in a window 800 points wide is
        // 400.
        const vec2 p = window_to_layout(g, e.tfinger.x * static_cast<float>(g.width_points),
                                        e.tfinger.y * static_cast<float>(g.height_points));
        // Motion never adds a finger, so one that came down elsewhere does not start to drive by
        // sliding onto a pad.
        if (e.type == SDL_FINGERMOTION) {
            // A finger that came down on a driving pad keeps driving as it slides.
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                it->second = p;
            }
            break;
        }
        pointer.pointer = {true, p, true};
        if (press(w, p, pointer, true)) {
            fingers_[e.tfinger.fingerId] = p;
        }
        break;
    }
    case SDL_FINGERUP:
        // Erasing a finger that was not driving does nothing.
        fingers_.erase(e.tfinger.fingerId);
        pointer.pointer = {false, {}, false};
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            // For an added device `which` is a device index, but for a removed one it is the
            // instance id. Storing pads by instance id is what lets the removal find them.
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            w.log().message(std::string("Game controller connected: ") +
                            (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // A controller that could not be opened has no entry, and its removal is passed over.
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            w.log().message("Game controller disconnected");
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN: {
        const auto b = static_cast<SDL_GameControllerButton>(e.cbutton.button);
        if (b == SDL_CONTROLLER_BUTTON_A) {
            frame_.keys_down.push_back(key::confirm);
        } else if (b == SDL_CONTROLLER_BUTTON_B || b == SDL_CONTROLLER_BUTTON_START) {
            frame_.keys_down.push_back(key::back);
        } else if (b == SDL_CONTROLLER_BUTTON_Y) {
            frame_.keys_down.push_back(key::camera);
        } else if (b == SDL_CONTROLLER_BUTTON_X) {
            frame_.keys_down.push_back(key::respawn);
        } else if (b == SDL_CONTROLLER_BUTTON_DPAD_UP) {
            frame_.keys_down.push_back(key::up);
        } else if (b == SDL_CONTROLLER_BUTTON_DPAD_DOWN) {
            frame_.keys_down.push_back(key::down);
        } else if (b == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ||
                   b == SDL_CONTROLLER_BUTTON_DPAD_LEFT) {
            frame_.keys_down.push_back(key::previous);
        } else if (b == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ||
                   b == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
            // The right shoulder is also the handbrake in axes(): the press and the held state are
            // read separately.
            frame_.keys_down.push_back(key::next);
        }
        break;
    }
    default:
        break;
    }
}

// Throttle, brake and handbrake take the strongest of all devices. Steering takes the first that
// is not 0: keys, then controllers in the order of the map, then fingers.
driving_axes input_reader::axes() const {
    const auto held = [&](action a) {
        // Asked key by key because an action can have several keys, any of which is enough.
        return std::any_of(held_.begin(), held_.end(),
                           [&](SDL_Keycode k) { return keys_.is(a, k); });
    };
    driving_axes a;
    a.throttle = held(action::throttle) ? 1.0f : 0.0f;
    a.brake = held(action::brake) ? 1.0f : 0.0f;
    a.handbrake = held(action::handbrake) ? 1.0f : 0.0f;
    // Left and right held together give 0, which leaves the steering to a controller or a finger.
    a.steer = (held(action::steer_right) ? 1.0f : 0.0f) - (held(action::steer_left) ? 1.0f : 0.0f);
    for (const auto& [id, c] : pads_) {
        a.throttle =
            std::max(a.throttle, stick(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, trigger_dead_zone));
        a.brake = std::max(a.brake, stick(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT, trigger_dead_zone));
        if (pad_button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) {
            a.handbrake = 1;
        }
        float s = stick(c, SDL_CONTROLLER_AXIS_LEFTX, stick_dead_zone);
        // The D-pad overrides the stick of the same controller.
        if (pad_button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) {
            s = -1;
        } else if (pad_button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) {
            s = 1;
        }
        if (a.steer == 0) {
            a.steer = s;
        }
    }
    if (!fingers_.empty()) {
        const driving_axes t = render::touch_axes(fingers());
        a.throttle = std::max(a.throttle, t.throttle);
        a.brake = std::max(a.brake, t.brake);
        a.handbrake = std::max(a.handbrake, t.handbrake);
        if (a.steer == 0) {
            a.steer = t.steer;
        }
    }
    return a;
}

std::vector<vec2> input_reader::fingers() const {
    std::vector<vec2> out;
    for (const auto& [id, p] : fingers_) {
        out.push_back(p);
    }
    return out;
}

frame_input input_reader::take_frame() {
    frame_input f = std::move(frame_);
    // A moved-from object may still hold old presses, so it is reset before the next events
    // arrive.
    frame_ = {};
    f.axes = axes();
    return f;
}

window_requests input_reader::take_requests() {
    const window_requests r = requests_;
    // Cleared once handed over, so one key press does not switch fullscreen again on the next
    // call.
    requests_ = {};
    return r;
}

} // namespace engine::sdl
