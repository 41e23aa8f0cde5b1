/*
 * Checks how the cars, flags and opponents of loaded levels come out. One test calls the livery
 * choice directly with pairs of colours. The others load a scene in a level_run of its own and
 * read the built objects: body colours, flag shapes, the mini-map's ground, the opponent's skill.
 * Those that compare cars or map dots first step the level until the player's car exists.
 */
#include "content/art/opponent_livery.hpp"
#include "content/level_run.hpp"
#include "content/loading/car_catalog.hpp"
#include "content/screen_boxes.hpp"
#include "engine/camera.hpp"
#include "engine/drawing.hpp"
#include "game/progress/data_utility.hpp"
#include "vehicle/car_look.hpp"
#include "vehicle/opponent_driver.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using content::test::level_run;

// The least colour_distance at which two colours count as different. The livery, whole-level and
// mini-map tests share it, so a change here moves all three.
constexpr float same_looking = 0.45f;

TEST(OpponentLivery, KeepsTheLevelsColourUnlessItLooksLikeThePlayers) {
    const engine::color yellow{0.88f, 0.71f, 0.23f, 1};
    const engine::color blue{0.16f, 0.44f, 0.86f, 1};
    const engine::color orange{0.95f, 0.45f, 0.05f, 1};
    struct livery_case {
        engine::color wanted;
        engine::color player;
    };
    const livery_case cases[] = {
        {blue, yellow},                   // apart: kept
        {yellow, yellow},                 // the same: changed
        {{0.9f, 0.75f, 0.2f, 1}, yellow}, // a shade off: changed
        {orange, orange},                 // the first stock livery is the player's own
        {{1, 1, 1, 1}, {0.95f, 0.95f, 0.95f, 1}},
    };
    for (const auto& c : cases) {
        const engine::color got = content::opponent_livery(c.wanted, c.player);
        // Holds for every case: whatever was wanted, the result must stand apart from the player's
        // colour.
        EXPECT_GE(content::colour_distance(got, c.player), same_looking)
            << c.wanted.r << "," << c.wanted.g << "," << c.wanted.b;
        // A wanted colour that is already far enough must come back exactly, hence a distance of
        // 0. For the close pairs the replacement is left open, so the stock liveries can change
        // without touching this test.
        if (content::colour_distance(c.wanted, c.player) >= same_looking) {
            EXPECT_EQ(content::colour_distance(got, c.wanted), 0.0f);
        }
    }
}

// Whichever car the player drives, the opponent of every racing level looks different, and
// only the player's car carries the marker.
TEST(OpponentLivery, NoOpponentWearsThePlayersColourInAnyLevel) {
    // A car's position in this list doubles as its Current_Player number.
    const auto cars = content::load_cars(content::cars_file());
    for (const char* scene : {"Level1", "Level2", "Level4", "Level5", "Level7", "Level8"}) {
        for (std::size_t car = 0; car < cars.size(); ++car) {
            level_run run(std::string("livery_") + scene + "_" + std::to_string(car));
            velmaro::Data_Utility::Current_Player = static_cast<int>(car);
            run.world().load_scene_now(scene);
            ASSERT_TRUE(run.run_until([&] { return bool(run.level().current_car); }, 60));
            const engine::game_object& player = *run.level().current_car;
            const engine::game_object& rival = *run.level().oppo_vehicles1;
            // Compares the colours on the built cars rather than the function's answer, so a
            // livery that is chosen but not applied fails too.
            EXPECT_GE(
                content::colour_distance(vehicle::body_colour(player), vehicle::body_colour(rival)),
                same_looking)
                << scene << " with " << cars[car].name;
            EXPECT_NE(player.find_child("player marker"), nullptr);
            EXPECT_EQ(rival.find_child("player marker"), nullptr);
        }
    }
    velmaro::Data_Utility::Current_Player = 0;
}

// A flag's cloth spans at least 20 pixels at the main camera in the smallest window.
TEST(LevelFlags, FlagsAreLargeEnoughToSeeAtTheMainCamera) {
    level_run run("flag_size");
    run.world().load_scene_now("Level2");
    const engine::game_object* main_camera = run.world().find("Main Camera");
    ASSERT_NE(main_camera, nullptr);
    const float half_height = main_camera->get<engine::camera>()->half_height;
    // The first entry is the smallest only while window_sizes stays ordered from small to large.
    const content::test::window_size smallest = content::test::window_sizes.front();
    // The window's height shows twice half_height in metres: with a half_height of 10, a window
    // 400 pixels high would give 20 pixels per metre.
    const float pixels_per_metre = static_cast<float>(smallest.height) / (2 * half_height);
    int flags = 0;
    for (const engine::game_object* flag : run.world().find_all_with_tag("flag")) {
        // Both ends start at 0 and widen over all the flag's shapes, so the span includes x = 0:
        // points from 0.2 to 1.4 measure 1.4.
        float left = 0;
        float right = 0;
        for (const auto* s : flag->get_all<engine::shape>()) {
            for (engine::vec2 p : s->points) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        }
        EXPECT_GE((right - left) * pixels_per_metre, 20.0f) << flag->name();
        ++flags;
    }
    // Without the count, a level where no flag was found would pass the loop unchecked.
    EXPECT_EQ(flags, 12);
}

} // namespace

namespace {

// The mini-map's ground is dark: every opponent's dot must stand out on it.
TEST(OpponentLivery, EveryOpponentShowsOnTheDarkMiniMap) {
    for (const char* scene : {"Level1", "Level2", "Level4", "Level5", "Level7", "Level8"}) {
        level_run run(std::string("livery_light_") + scene);
        run.world().load_scene_now(scene);
        ASSERT_TRUE(run.run_until([&] { return bool(run.level().current_car); }, 60));
        const engine::color dot = vehicle::body_colour(*run.level().oppo_vehicles1);
        // Read from the map itself, so a repainted ground is tested against the dots as it stands.
        const engine::color ground = run.level().map->get<engine::image>()->color;
        EXPECT_GE(content::colour_distance(dot, ground), same_looking) << scene;
    }
}

} // namespace

namespace {

// An opponent drives at its level's own skill: every race level gives one, set where players
// who react in 0.15-0.25 s win two races of three.
TEST(OpponentSkill, TheLevelsOwn) {
    // These values repeat the levels' own settings: retuning a level's skill means changing its
    // entry here.
    const std::pair<const char*, float> cases[] = {{"Level1", 0.60f}, {"Level2", 0.35f},
                                                   {"Level4", 0.50f}, {"Level5", 0.35f},
                                                   {"Level7", 0.50f}, {"Level8", 0.35f}};
    for (const auto& [scene, skill] : cases) {
        level_run run(std::string("opponent_skill_") + scene);
        run.world().load_scene_now(scene);
        // The opponent and its driver are there as soon as the scene has loaded, so no frame is
        // run first.
        const auto* driver = run.level().oppo_vehicles1->get<vehicle::opponent_driver>();
        ASSERT_NE(driver, nullptr) << scene;
        EXPECT_NEAR(driver->skill, skill, 1e-6f) << scene;
    }
}

} // namespace
