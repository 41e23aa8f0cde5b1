/*
 * Runs a world frame by frame and checks which button answers a press that comes by name, by
 * pointer or by key. The helpers build a button whose action writes its object's name to the
 * fixture's journal, then put one press into a frame_input and run one frame with it. take() hands
 * back the journal and empties it, so an expectation covers only the presses made since the take()
 * before it.
 */
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using engine_test::WorldTest;

class Buttons : public WorldTest {
protected:
    // The area is relative to the parent's: {50, 50, 100, 100} under a panel at {100, 100} starts
    // at {150, 150} on the screen.
    engine::button& add_button(const std::string& object_name, const std::string& operation,
                               const std::string& argument = "",
                               engine::rect area = {0, 0, 100, 100},
                               engine::game_object* parent = nullptr) {
        auto& obj = w_.create(object_name, parent);
        obj.add<engine::ui_rect>(area);
        // The action keeps its own copy of object_name, because it runs in a later frame, when the
        // caller's string may be gone.
        return obj.add<engine::button>(
            operation, [this, object_name] { journal_.push_back(object_name); }, argument);
    }

    void press(const std::string& name) {
        engine::frame_input in;
        in.named_presses.push_back(name);
        w_.run_frame(in);
    }

    void tap(engine::vec2 point) {
        engine::frame_input in;
        in.pointer_presses.push_back(point);
        w_.run_frame(in);
    }
};

TEST_F(Buttons, PressByNameAnswersToObjectOperationOrOperationWithArgument) {
    add_button("PauseButton", "onPauseClick");
    add_button("Level4", "Load_Level", "4");
    add_button("SoundOff", "sound", "false");
    struct row {
        const char* name;
        const char* pressed;
    };
    // Load_Level is reached with its argument in brackets, without it, and by its object's name
    // Level4.
    for (const row r : {row{"PauseButton", "PauseButton"}, row{"onPauseClick", "PauseButton"},
                        row{"Load_Level(4)", "Level4"}, row{"Load_Level", "Level4"},
                        row{"Level4", "Level4"}, row{"sound(false)", "SoundOff"}}) {
        press(r.name);
        EXPECT_EQ(take(), std::vector<std::string>{r.pressed}) << r.name;
    }
    // A wrong argument, other letter case and an empty name match nothing. The log is not cleared
    // here, so a count of 1 for each name means one line per failed press.
    for (const char* nobody : {"Load_Level(5)", "onpauseclick", "sound(true)", ""}) {
        press(nobody);
        EXPECT_EQ(take(), std::vector<std::string>{}) << nobody;
        EXPECT_EQ(w_.log().count("No active button answers to \"" + std::string(nobody) + "\""), 1);
    }
}

TEST_F(Buttons, OnlyActiveInteractableButtonsAnswer) {
    auto& panel = w_.create("pauseDialogue");
    panel.add<engine::ui_rect>(engine::rect{0, 0, 1920, 1080});
    add_button("Resume", "onResumeClick", "", {0, 0, 100, 100}, &panel);
    auto& disabled = add_button("Next", "onNextClick");
    auto& blocked = add_button("Menu", "onMenuClick");
    // Three ways out of reach: the component is disabled, the button is not interactable, or its
    // parent is inactive, which takes Resume along although Resume itself is not switched off.
    disabled.set_enabled(false);
    blocked.interactable = false;
    panel.set_active(false);
    for (const char* name : {"onResumeClick", "Next", "Menu"}) {
        press(name);
    }
    EXPECT_EQ(take(), std::vector<std::string>{});
    panel.set_active(true);
    press("onResumeClick");
    EXPECT_EQ(take(), std::vector<std::string>{"Resume"});
}

// By name the earliest made of two equal buttons wins, the reverse of a pointer or key press,
// which goes to the latest made one on top.
TEST_F(Buttons, SeveralButtonsOfOneOperationPressTheFirstActiveOnly) {
    auto& first = add_button("first", "Tap_ToContinue");
    add_button("second", "Tap_ToContinue");
    press("Tap_ToContinue");
    EXPECT_EQ(take(), std::vector<std::string>{"first"});
    first.object().set_active(false);
    press("Tap_ToContinue");
    EXPECT_EQ(take(), std::vector<std::string>{"second"});
}

TEST_F(Buttons, PointerPressGoesToTheTopmostButtonUnderIt) {
    auto& panel = w_.create("dialogue");
    panel.add<engine::ui_rect>(engine::rect{100, 100, 400, 400});
    add_button("behind", "back", "", {0, 0, 1920, 1080});
    add_button("inside", "ok", "", {50, 50, 100, 100}, &panel);
    struct row {
        engine::vec2 point;
        const char* pressed;
    };
    // inside starts at 100 + 50 = 150 and is 100 wide, so it covers 150 up to but not including
    // 250: 249 still hits it, and 250 falls through to behind.
    for (const row r : {row{{160, 160}, "inside"}, row{{249, 249}, "inside"},
                        row{{250, 250}, "behind"}, row{{10, 10}, "behind"}}) {
        tap(r.point);
        EXPECT_EQ(take(), std::vector<std::string>{r.pressed}) << r.point.x << "," << r.point.y;
    }
    tap({2000, 10});
    EXPECT_EQ(take(), std::vector<std::string>{});
}

TEST_F(Buttons, ABlockingCoverKeepsPressesFromTheButtonsUnderIt) {
    add_button("behind", "play", "", {0, 0, 1920, 1080});
    auto& cover = w_.create("quitDialogue");
    cover.add<engine::ui_rect>(engine::rect{0, 0, 1920, 540});
    auto& dim = cover.add<engine::image>();
    dim.blocks_pointer = true;
    // A child of the cover, made after it, lies above it and stays in reach.
    add_button("yes", "yesButton", "", {100, 100, 100, 100}, &cover);
    struct row {
        engine::vec2 point;
        const char* pressed; // nullptr: nothing
    };
    // A button partly under a cover is out of reach as a whole, by tap, name or key alike.
    for (const row r :
         {row{{150, 150}, "yes"}, row{{400, 300}, nullptr}, row{{400, 800}, nullptr}}) {
        // {150, 150} is inside yes, which spans 100 to 200. {400, 300} meets only the cover. {400,
        // 800} is below the cover's edge at 540, yet behind is still refused there.
        tap(r.point);
        EXPECT_EQ(take(),
                  r.pressed ? std::vector<std::string>{r.pressed} : std::vector<std::string>{})
            << r.point.x << "," << r.point.y;
    }
    cover.set_active(false);
    tap({400, 300});
    EXPECT_EQ(take(), std::vector<std::string>{"behind"}) << "a hidden cover blocks nothing";
    cover.set_active(true);
    dim.blocks_pointer = false;
    tap({400, 300});
    EXPECT_EQ(take(), std::vector<std::string>{"behind"}) << "a plain image blocks nothing";
    dim.blocks_pointer = true;
    press("play");
    EXPECT_EQ(take(), std::vector<std::string>{}) << "a press by name is covered as a tap is";
}

// Enter presses the topmost dialogue's default button, a shortcut key its button while shown.
TEST_F(Buttons, KeysPressTheTopmostButtonTheyStandFor) {
    auto& hud_camera = add_button("camera", "switch_Camera");
    hud_camera.shortcut = engine::key::camera;
    auto& first = add_button("Tap_ToContinue", "Tap_ToContinue");
    first.is_default = true;
    auto& dialogue = add_button("Revive", "Revive_chance");
    dialogue.is_default = true;
    auto key_down = [this](engine::key k) {
        engine::frame_input in;
        in.keys_down.push_back(k);
        w_.run_frame(in);
    };
    key_down(engine::key::camera);
    EXPECT_EQ(take(), std::vector<std::string>{"camera"});
    key_down(engine::key::confirm);
    EXPECT_EQ(take(), std::vector<std::string>{"Revive"}) << "the latest dialogue is on top";
    dialogue.object().set_active(false);
    key_down(engine::key::confirm);
    EXPECT_EQ(take(), std::vector<std::string>{"Tap_ToContinue"});
    hud_camera.object().set_active(false);
    // Two frames before one take(): the hidden camera button's key and a key that no button here
    // has as its shortcut.
    key_down(engine::key::camera);
    key_down(engine::key::respawn);
    EXPECT_EQ(take(), std::vector<std::string>{}) << "a hidden button's key does nothing";
}

TEST_F(Buttons, ThrowingButtonIsLoggedAndTheFrameGoesOn) {
    auto& obj = w_.create("NextButton");
    obj.add<engine::button>("onNextClick", [] { throw std::runtime_error("no next level"); });
    auto& counter = w_.create("counter").add<engine_test::recorder>(journal_);
    (void)counter;
    take();
    press("onNextClick");
    press("onNextClick");
    EXPECT_EQ(
        w_.log().count("NextButton: button press failed: no next level", engine::log_level::error),
        2);
    // One start and two updates: both frames went on to the other component after the button's
    // action threw.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"counter.start", "counter.update", "counter.update"}));
}

TEST_F(Buttons, BackKeyIsDownForTheFrameItWasPressedOnly) {
    engine::frame_input in;
    in.keys_down.push_back(engine::key::back);
    w_.run_frame(in);
    // Read after the frame is over: its input stays readable until the next frame brings its own.
    EXPECT_TRUE(w_.input().back_key_down());
    w_.run_frame();
    EXPECT_FALSE(w_.input().back_key_down());
}

} // namespace
