/*
 * Feeds hand-made SDL events to an input_reader and checks the frame of input it hands over.
 * Events go through handle() with a world, a window geometry and a shared pointer state;
 * take_frame() then returns what has gathered. Key presses, pointer presses and typed text come
 * out once, while the axes follow what is still held. The world matters too: text entry, a driven
 * car and buttons on the canvas change what the same event means. The last test drives a virtual
 * SDL controller through the real event queue instead.
 */
#include "engine/backend/sdl/input_reader.hpp"
#include "engine/render/touch_controls.hpp"
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/render_scenes.hpp"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Only the key code, the modifiers and the repeat count are filled in. A repeat other than 0 marks
// the auto-repeat of a key that is already down.
SDL_Event key(SDL_Keycode k, bool down, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// SDL gives finger positions as fractions of the window, so layout units are divided by the
// layout's size: x 960 of 1920 becomes 0.5. This holds because the fixture's window has no bars;
// with bars, a fraction of the window would not be the same fraction of the layout.
SDL_Event finger(Uint32 type, SDL_FingerID id, engine::vec2 layout) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = layout.x / engine::layout_width;
    e.tfinger.y = layout.y / engine::layout_height;
    return e;
}

bool has(const std::vector<engine::key>& keys, engine::key k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

class InputReader : public ::testing::Test {
protected:
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::sdl::input_reader reader{engine::sdl::key_bindings{}};
    engine::render::ui_pointer pointer;
    // A 960x540 window: half a pixel per layout unit, no bars.
    engine::sdl::window_geometry g{engine::sdl::letterbox::fit(960, 540), 1, 1, 960, 540};

    void send(const SDL_Event& e) { reader.handle(e, w, g, pointer); }
};

// The event holds its text in a fixed array; snprintf cuts a longer string to fit and always ends
// it with a zero.
SDL_Event typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    return e;
}

TEST_F(InputReader, WhileADialogueTakesTextTheTypingKeysTypeAndBackspaceErases) {
    const struct {
        bool text_entry;
        const char* text;
        std::string typed;
        bool up;
    } cases[] = {
        {false, "w", "", true}, // W is the throttle, and up in a dialogue
        {true, "w", "w", false},
    };
    // A real key press brings both a key event and a text event, so both are sent in each case.
    // The text entry flag decides which one counts: "w" is either the up key or a typed letter,
    // not both.
    for (const auto& c : cases) {
        w.input().set_text_entry(c.text_entry);
        send(key(SDLK_w, true));
        send(typed(c.text));
        send(key(SDLK_w, false));
        send(key(SDLK_BACKSPACE, true));
        send(key(SDLK_BACKSPACE, false));
        send(key(SDLK_RETURN, true));
        send(key(SDLK_RETURN, false));
        const auto f = reader.take_frame();
        EXPECT_EQ(f.typed_text, c.typed) << c.text_entry;
        EXPECT_EQ(has(f.keys_down, engine::key::up), c.up) << c.text_entry;
        EXPECT_TRUE(has(f.keys_down, engine::key::erase)) << c.text_entry;
        EXPECT_TRUE(has(f.keys_down, engine::key::confirm)) << "Enter still confirms";
        EXPECT_EQ(reader.take_frame().typed_text, "") << "typed once";
    }
    w.input().set_text_entry(false);
}

TEST_F(InputReader, KeysGiveEdgesOnceAndAxesWhileHeld) {
    send(key(SDLK_UP, true));
    send(key(SDLK_a, true));
    send(key(SDLK_ESCAPE, true));
    auto f = reader.take_frame();
    EXPECT_EQ(f.axes.throttle, 1);
    EXPECT_EQ(f.axes.steer, -1);
    EXPECT_TRUE(has(f.keys_down, engine::key::back));
    send(key(SDLK_ESCAPE, true, KMOD_NONE, 1)); // auto-repeat
    f = reader.take_frame();
    EXPECT_FALSE(has(f.keys_down, engine::key::back)) << "a held key is one press";
    EXPECT_EQ(f.axes.throttle, 1) << "still held";
    // A is still down from the start of the test, so D adds +1 to its -1.
    send(key(SDLK_d, true));
    EXPECT_EQ(reader.take_frame().axes.steer, 0) << "left and right cancel";
    // With Up and A released, D alone is left and steers fully right.
    send(key(SDLK_UP, false));
    send(key(SDLK_a, false));
    f = reader.take_frame();
    EXPECT_EQ(f.axes.throttle, 0);
    EXPECT_EQ(f.axes.steer, 1);
}

// The steering keys browse a screen's choices too: one press, one step.
TEST_F(InputReader, SteeringKeysAreAlsoPreviousAndNext) {
    send(key(SDLK_LEFT, true));
    auto f = reader.take_frame();
    EXPECT_TRUE(has(f.keys_down, engine::key::previous));
    EXPECT_FALSE(has(f.keys_down, engine::key::next));
    send(key(SDLK_LEFT, true, KMOD_NONE, 1));
    EXPECT_FALSE(has(reader.take_frame().keys_down, engine::key::previous));
    // Left must be up before D goes down, so that the next frame holds the press of D alone.
    send(key(SDLK_LEFT, false));
    send(key(SDLK_d, true));
    EXPECT_TRUE(has(reader.take_frame().keys_down, engine::key::next));
}

TEST_F(InputReader, AltEnterTogglesFullScreenInsteadOfConfirming) {
    send(key(SDLK_RETURN, true, KMOD_LALT));
    auto f = reader.take_frame();
    EXPECT_FALSE(has(f.keys_down, engine::key::confirm));
    EXPECT_TRUE(reader.take_requests().fullscreen);
    // Enter was not released in between, but this event has repeat 0 and so counts as a new press.
    // The full screen request was used up by the take above, which is why the next one is false.
    send(key(SDLK_RETURN, true));
    f = reader.take_frame();
    EXPECT_TRUE(has(f.keys_down, engine::key::confirm));
    EXPECT_FALSE(reader.take_requests().fullscreen);
    send(key(SDLK_F11, true));
    send(key(SDLK_F12, true));
    const auto r = reader.take_requests();
    EXPECT_TRUE(r.fullscreen);
    EXPECT_TRUE(r.screenshot);
}

TEST_F(InputReader, MouseClicksLandOnTheCanvasInLayoutUnits) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Half a pixel per layout unit doubles the position: pixel (480, 100) is (960, 200) on the
    // canvas.
    e.button.x = 480;
    e.button.y = 100;
    send(e);
    const auto f = reader.take_frame();
    ASSERT_EQ(f.pointer_presses.size(), 1u);
    EXPECT_FLOAT_EQ(f.pointer_presses[0].x, 960);
    EXPECT_FLOAT_EQ(f.pointer_presses[0].y, 200);
    // No button-up was sent, so the pointer is still held after the frame is taken.
    EXPECT_TRUE(pointer.pointer.held);
}

TEST_F(InputReader, FingersOnPadsDriveWhileACarIsDrivenAndOnButtonsPress) {
    const auto& pads = engine::render::touch_pads();
    const auto centre = [&](engine::render::touch_pad which) {
        for (const auto& p : pads) {
            if (p.pad == which) {
                return engine::vec2{p.area.x + p.area.width / 2, p.area.y + p.area.height / 2};
            }
        }
        return engine::vec2{};
    };
    const engine::vec2 gas = centre(engine::render::touch_pad::throttle);
    // No car is driven (a menu, the garage): the pads are not there, and the finger presses.
    send(finger(SDL_FINGERDOWN, 3, gas));
    auto f = reader.take_frame();
    EXPECT_EQ(f.pointer_presses.size(), 1u);
    EXPECT_EQ(f.axes.throttle, 0);
    // Lifting the finger and dropping that frame leaves nothing of the menu touch for the driving
    // part.
    send(finger(SDL_FINGERUP, 3, gas));
    reader.take_frame();

    w.input().note_driving();
    send(finger(SDL_FINGERDOWN, 1, gas));
    f = reader.take_frame();
    EXPECT_TRUE(reader.touch_mode());
    EXPECT_TRUE(f.pointer_presses.empty()) << "a finger on a pad drives, it does not press";
    EXPECT_EQ(f.axes.throttle, 1);
    send(finger(SDL_FINGERUP, 1, gas));
    EXPECT_EQ(reader.take_frame().axes.throttle, 0);

    // A button in the same corner takes the finger.
    auto& b = render_scenes::ui_object(w, "pause", {gas.x - 20, gas.y - 20, 40, 40});
    b.add<engine::button>("onPauseClick", [] {});
    w.run_frame();
    send(finger(SDL_FINGERDOWN, 2, gas));
    f = reader.take_frame();
    EXPECT_EQ(f.pointer_presses.size(), 1u);
    EXPECT_EQ(f.axes.throttle, 0) << "a finger on a button does not drive";
}

// A virtual controller stands in for a real one: plugged in, driven, pressed, pulled out.
TEST_F(InputReader, ControllersAreOpenedWhenPluggedInAndDrive) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Values set on a virtual joystick become events only at an update, so each change below needs
    // a pump before the reader can see it.
    const auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            send(e);
        }
    };
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as a controller has, the controller's own numbers can be used
    // as joystick indices below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    EXPECT_EQ(reader.controllers(), 1u);
    // SDL finds a joystick by instance id only once it is open, and it is the reader that opens it
    // during the pump above.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    pump();
    auto f = reader.take_frame();
    EXPECT_FLOAT_EQ(f.axes.throttle, 1);
    EXPECT_FLOAT_EQ(f.axes.steer, -1);
    EXPECT_TRUE(has(f.keys_down, engine::key::confirm));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_PRESSED);
    pump();
    EXPECT_TRUE(has(reader.take_frame().keys_down, engine::key::previous));
    // The right shoulder has two meanings at once: an edge that browses to the next choice, and an
    // axis that pulls the handbrake.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_PRESSED);
    pump();
    f = reader.take_frame();
    EXPECT_TRUE(has(f.keys_down, engine::key::next));
    EXPECT_EQ(f.axes.handbrake, 1) << "still the handbrake while driving";
    // The trigger is still fully pressed when the controller goes, so the zero throttle below
    // shows that unplugging lets go of it.
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(reader.controllers(), 0u);
    EXPECT_EQ(reader.take_frame().axes.throttle, 0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
