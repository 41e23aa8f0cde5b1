#include "content/front_run.hpp"
#include "content/level_run.hpp"
#include "content/online_fixture.hpp"
#include "content/ui/online_board.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/press_reach.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "render/golden.hpp"
#include "sdk/leaderboard_overlay.hpp"
#include "testbed/fake_score_server.hpp"

#include <gtest/gtest.h>

namespace {

using content::test::front_run;
using content::test::level_run;

// The game's own screens as the window draws them, ads included.
class ScreenGolden : public ::testing::Test {
protected:
    engine::sdl::software_frame frame{golden::golden_width, golden::golden_height};

    void SetUp() override { frame.scene().set_overlay(sdk::draw_world_overlays); }
    engine::rgba_image draw(engine::world& w) {
        frame.scene().advance(w);
        return frame.draw(w);
    }
};

// A race level before the tap and after a stretch of driving: HUD, both cars, the marker.
TEST_F(ScreenGolden, ARaceLevelAtItsStartAndUnderWay) {
    level_run run("golden_level");
    run.world().platform().set_quality_level(5);
    run.world().load_scene_now("Level1");
    ASSERT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
    golden::expect_matches_golden(draw(run.world()), "level1_objective");
    run.press("Tap_ToContinue");
    constexpr int driving_frames = 420;
    for (int i = 0; i < driving_frames; ++i) {
        run.frame();
        // The scene is advanced after each world frame, so it follows the whole drive instead of
        // jumping over 420 frames at the next draw.
        frame.scene().advance(run.world());
    }
    golden::expect_matches_golden(draw(run.world()), "level1_driving");
}

TEST_F(ScreenGolden, SettingsWithTheGraphicsListOpen) {
    front_run run("golden_settings");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    run.press("setting");
    run.frames(30);
    const engine::game_object* box = w.find("Quality Dropdown");
    ASSERT_NE(box, nullptr);
    const engine::rect area = box->get<engine::ui_rect>()->absolute();
    // This image is dropped. The call brings the scene up to the opened settings before the
    // pointer presses in it.
    draw(w);
    ASSERT_TRUE(frame.scene().pointer().press(w, {area.x + 10, area.y + 10}));
    golden::expect_matches_golden(draw(w), "settings_dropdown_open");
}

// The name the boards ask for, over the settings, with a refusal shown.
TEST_F(ScreenGolden, TheNameEntryWithTheServersRefusal) {
    front_run run("golden_name_entry");
    engine::world& w = run.world();
    testbed::fake_score_server server;
    velmaro::create_online_scores(w, server.factory());
    w.load_scene_now("Store");
    run.frame();
    run.press("setting");
    run.press("online(true)");
    engine::frame_input typed;
    typed.typed_text = "Slide_King";
    w.run_frame(typed);
    run.press("nameOk");
    server.reply_next({409, R"({"error":"the name is taken"})", ""});
    run.frames(30);
    golden::expect_matches_golden(draw(w), "name_entry_refused");
}

constexpr int level_frame_limit = 60 * 60 * 4;
// The result's interstitial ad goes first; the dialogue is there under it.
constexpr int result_frames = 400;

bool result_up(engine::world& w, const velmaro::Game_Manager::object_ref& dialogue) {
    return dialogue && dialogue->active_in_hierarchy() && !engine::reachable_buttons(w).empty();
}

struct result_case {
    const char* scene;
};

class ResultGolden : public ScreenGolden, public ::testing::WithParamInterface<result_case> {};

// Each kind of level's results as the window draws them, beside their ads: a run the driver AI
// completes, and one failed a stretch into its first lap.
TEST_P(ResultGolden, CompleteAndFailed) {
    const std::string scene = GetParam().scene;
    std::string picture = scene;
    picture[0] = 'l'; // golden pictures are named in lower case
    {
        level_run run("golden_complete_" + scene);
        run.world().platform().set_quality_level(5);
        run.start_level(scene);
        ASSERT_TRUE(run.run_until([&] { return run.ended(); }, level_frame_limit));
        ASSERT_TRUE(run.run_until(
            [&] { return result_up(run.world(), run.level().completeDialogue); }, result_frames))
            << scene << ": the driver AI completes it";
        run.frame();
        golden::expect_matches_golden(draw(run.world()), picture + "_complete");
    }
    level_run run("golden_failed_" + scene);
    run.world().platform().set_quality_level(5);
    run.start_level(scene);
    constexpr int driving_frames = 900;
    run.run_until([] { return false; }, driving_frames);
    run.level().current_Status = velmaro::GameStatus::Game_Failed;
    ASSERT_TRUE(run.run_until([&] { return result_up(run.world(), run.level().failedDialogue); },
                              result_frames));
    run.frame();
    golden::expect_matches_golden(draw(run.world()), picture + "_failed");
}

// A drift level, a race and a flag hunt.
INSTANTIATE_TEST_SUITE_P(Levels, ResultGolden,
                         ::testing::Values(result_case{"Level0"}, result_case{"Level1"},
                                           result_case{"Level2"}),
                         [](const auto& c) { return std::string(c.param.scene); });

// The level select on its own, none of the garage behind it.
TEST_F(ScreenGolden, TheLevelSelect) {
    front_run run("golden_level_select");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    ASSERT_GE(run.run_until([&] { return run.button_active("play"); }, 300), 0);
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, 300), 0);
    run.press("Start_");
    run.frames(60);
    golden::expect_matches_golden(draw(w), "level_select");
}

// With online scores on: the menu's board of the level's top ten with the player's own rank
// outside them, and the card with RACE THE RECORD beside PLAY.
TEST_F(ScreenGolden, TheOnlineBoardAndTheRecordOnTheCard) {
    front_run run("golden_online");
    engine::world& w = run.world();
    content::test::online_fixture online;
    online.install(w);
    w.load_scene_now("Store");
    run.frame();
    ASSERT_GE(run.run_until([&] { return run.button_active("play"); }, 300), 0);
    run.press("OnShowLeaderBoard");
    velmaro::leaderboard_view view;
    view.level = "Level0";
    for (int rank = 1; rank <= 10; ++rank) {
        view.top.push_back(
            {rank, "Driver" + std::to_string(rank), 1900 - rank * 25, 2500, std::to_string(rank)});
    }
    view.own = velmaro::leaderboard_row{14, "Velmaro", 1523, 3778, "40"};
    w.find_components<content::online_board>(true).front()->show(view);
    run.frames(30);
    golden::expect_matches_golden(draw(w), "online_board");
    run.press("closeBoard");
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, 300), 0);
    run.press("Start_");
    run.frames(60);
    golden::expect_matches_golden(draw(w), "level_select_online");
}

} // namespace
