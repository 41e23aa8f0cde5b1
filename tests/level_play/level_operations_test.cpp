/*
 * Checks that level operations looked up by name act on the level's controller. Each name is bound
 * to a button and pressed, and the controller's status shows the effect; an unknown name or a
 * destroyed controller has to throw.
 */
#include "game/level_play/level_operations.hpp"
#include "level_scene.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using level_test::level_scene;
using velmaro::GameStatus;

TEST(LevelOperations, ButtonsBuiltByNameRunTheirOperation) {
    level_scene s;
    engine::game_object& hud_buttons = s.w.create("buttons");
    for (const std::string_view name : velmaro::level_operation_names()) {
        hud_buttons.add<engine::button>(std::string(name), velmaro::level_operation(*s.gm, name));
    }
    s.start_driving();
    // The order matters: each press starts from the status the one before it left, so resume needs
    // the pause and the revive needs the respawn dialogue.
    s.press("onPauseClick");
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Pause);
    s.press("onResumeClick");
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    s.press("respawn_vehicle");
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
    s.press("Revive_chance");
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    s.press("RaceComplete");
    EXPECT_EQ(s.gm->current_Status, GameStatus::Halt);
}

TEST(LevelOperations, UnknownNamesAreRefusedAndAGoneControllerIsReported) {
    level_scene s;
    try {
        velmaro::level_operation(*s.gm, "onPauseClik");
        FAIL() << "an unknown operation was bound";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"onPauseClik\""), std::string::npos);
    }
    // Bound while the controller lives and called after it is gone. The frame completes the
    // destruction, and the call must then throw instead of using the dead object.
    auto pause = velmaro::level_operation(*s.gm, "onPauseClick");
    s.gm->object().destroy();
    s.frames(1);
    EXPECT_THROW(pause(), engine::missing_reference_error);
}

} // namespace
