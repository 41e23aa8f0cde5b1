/*
 * Checks which button the confirm key presses when dialogues, covers and a full-screen ad lie over
 * one another. Objects made later lie on top, so the order of creation sets up the scene.
 * presses() counts over a button's whole life, so the expected numbers are running totals.
 */
#include "engine/press_reach.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>

namespace {

// The buttons share one area, so only their order sets them apart. The action is empty because
// presses() is what the tests read.
engine::button& dialogue_button(engine::world& w, const char* name, bool is_default) {
    auto& o = w.create(name);
    o.add<engine::ui_rect>(engine::rect{0, 0, 100, 100});
    auto& b = o.add<engine::button>(name, [] {});
    b.is_default = is_default;
    return b;
}

TEST(ConfirmKey, PressesTheDefaultButtonOfTheTopmostDialogue) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    auto& under = dialogue_button(w, "under_ok", true);
    auto& plain = dialogue_button(w, "cancel", false);
    auto& top = dialogue_button(w, "top_ok", true);
    engine::frame_input confirm;
    confirm.keys_down.push_back(engine::key::confirm);
    w.run_frame(confirm);
    EXPECT_EQ(top.presses(), 1);
    EXPECT_EQ(under.presses(), 0);
    EXPECT_EQ(plain.presses(), 0);

    top.object().set_active(false);
    w.run_frame(confirm);
    EXPECT_EQ(under.presses(), 1) << "with the top dialogue hidden, the one below answers";
    under.interactable = false;
    w.run_frame(confirm);
    EXPECT_EQ(under.presses(), 1);
    EXPECT_EQ(plain.presses(), 0) << "a button that is not the default is never confirmed";
}

engine::image& cover(engine::world& w, const char* name, engine::rect area) {
    auto& o = w.create(name);
    o.add<engine::ui_rect>(area);
    auto& i = o.add<engine::image>();
    i.blocks_pointer = true;
    return i;
}

// A screen cover that up switches on and off; keys handed to it are dropped.
class fake_ad : public engine::screen_cover {
public:
    bool up = false;
    bool covering() const override { return up; }
    void take_key(engine::key) override {}
};

TEST(ConfirmKey, AnOpenDialogueWithoutADefaultButtonKeepsTheKeyFromTheScreenUnderIt) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    auto& play = dialogue_button(w, "play", true);
    auto& settings = cover(w, "settings", {0, 0, 1920, 1080});
    // A button that is not a default sits on top of the settings, so the key has nothing to press;
    // it must not fall through to play below.
    dialogue_button(w, "close_settings", false);
    engine::frame_input confirm;
    confirm.keys_down.push_back(engine::key::confirm);
    w.run_frame(confirm);
    EXPECT_EQ(play.presses(), 0) << "the settings cover the menu";

    auto& ok = dialogue_button(w, "settings_ok", true);
    w.run_frame(confirm);
    EXPECT_EQ(ok.presses(), 1) << "the topmost dialogue's default";
    EXPECT_EQ(play.presses(), 0);

    ok.object().set_active(false);
    settings.object().set_active(false);
    w.run_frame(confirm);
    EXPECT_EQ(play.presses(), 1) << "closed, the menu answers again";

    // Spans 500 to 600 both ways, clear of play's 0 to 100.
    auto& side = cover(w, "side panel", {500, 500, 100, 100});
    w.run_frame(confirm);
    EXPECT_EQ(play.presses(), 2) << "a cover beside the button leaves it reachable";
    side.object().set_active(false);

    auto& ad = w.create("ads").add<fake_ad>();
    ad.up = true;
    w.run_frame(confirm);
    EXPECT_EQ(play.presses(), 2) << "a full-screen ad covers every button";
    // The lookup by name gives null too while the ad is up.
    EXPECT_EQ(engine::reachable_button(w, "play"), nullptr);
    ad.up = false;
    w.run_frame(confirm);
    EXPECT_EQ(play.presses(), 3);
}

} // namespace
