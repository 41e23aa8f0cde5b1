#include "engine/ui.hpp"
#include "engine/world.hpp"

#include <gtest/gtest.h>

namespace {

engine::button& dialogue_button(engine::world& w, const char* name, bool is_default) {
    auto& o = w.create(name);
    o.add<engine::ui_rect>(engine::rect{0, 0, 100, 100});
    auto& b = o.add<engine::button>(name, [] {});
    b.is_default = is_default;
    return b;
}

TEST(ConfirmKey, PressesTheDefaultButtonOfTheTopmostDialogue) {
    engine::world w({.data_dir = ::testing::TempDir(), .echo_log = false});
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

} // namespace
