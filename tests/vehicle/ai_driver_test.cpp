#include "engine/physics/colliders.hpp"
#include "loop_race.hpp"
#include "support/case_name.hpp"
#include "vehicle/autopilot.hpp"
#include "vehicle/opponent_driver.hpp"
#include "vehicle/player_driver.hpp"

#include <cmath>
#include <vector>

namespace {

using vehicle_test::drive_laps;
using vehicle_test::loop_race;
using vehicle_test::test_loop;

// A step lasts 0.02 s, so 6000 of them make 120 s. The one-lap tests use the same budget, which
// leaves them time to spare.
constexpr int two_lap_steps = 6000; // two minutes of driving

struct steering_setup {
    const char* name;
    // In degrees: max_angle is the lock at low speed and min_angle the lock at high speed, so
    // equal values switch the narrowing off.
    float min_angle;
    float max_angle;
    bool assist;
};

// The fixture carries just the parameter; the test body builds its own race for each set-up.
class AutopilotSetups : public ::testing::TestWithParam<steering_setup> {};

// The three steering set-ups of the drift upgrades.
INSTANTIATE_TEST_SUITE_P(Upgrades, AutopilotSetups,
                         ::testing::Values(steering_setup{"base", 10, 10, false},
                                           steering_setup{"first", 35, 40, false},
                                           steering_setup{"second", 35, 40, true}),
                         test_support::named_by<&steering_setup::name>{});

TEST_P(AutopilotSetups, DrivesTwoLapsDriftingAGoodShareWithoutGettingStuck) {
    test_loop tight;
    // The radius has to be set before the race is built from this loop, and the start point below
    // comes from the same object, so track and car agree.
    tight.radius = 40;
    loop_race race(tight);
    auto& car = race.add_car<vehicle::autopilot>(tight.start(), test_loop::start_rotation);
    // A car that is not the player's reports no drift or grip steps to its listener.
    car.set_player(true);
    car.set_steer_angles(GetParam().min_angle, GetParam().max_angle);
    car.set_stability_assist(GetParam().assist);
    car.toggle_engine();
    const auto r = drive_laps<vehicle::autopilot>(race, car, 2, two_lap_steps);
    EXPECT_GE(r.laps, 2.0f);
    EXPECT_LT(r.longest_stall, 3.0f);
    // Both counts are converted first, since a whole-number division would turn a share below one
    // into 0.
    EXPECT_GT(static_cast<float>(r.drift_steps) / static_cast<float>(r.steps), 0.3f);
    EXPECT_LE(r.crashes, 2);
}

TEST(Autopilot, BacksOutWhenStartedAgainstTheWall) {
    loop_race race;
    // On the bottom straight, nose against the outer wall.
    const engine::vec2 at = race.loop.start(0, race.loop.width * 0.5f - 1.3f);
    auto& car = race.add_car<vehicle::autopilot>(at, 180);
    car.toggle_engine();
    const auto r = drive_laps<vehicle::autopilot>(race, car, 1, two_lap_steps);
    EXPECT_GE(r.laps, 1.0f);
}

TEST(Opponent, RacesItsLapsCleanlyAfterItsStartDelay) {
    loop_race race;
    auto& car =
        race.add_car<vehicle::opponent_driver>(race.loop.start(), test_loop::start_rotation);
    // add_car returns the controller, so the driver's own settings are reached through the car's
    // object.
    auto& driver = *car.object().get<vehicle::opponent_driver>();
    driver.start_delay = 1;
    car.toggle_engine();
    // The first 25 steps are the 0.5 s the engine takes to start. The 45 after them stay just
    // under the delay of 1 s, so the car must still be standing.
    race.step(25 + 45); // running for 0.9 s
    EXPECT_LT(car.speed(), 0.5f) << "still waiting";
    EXPECT_EQ(car.current_gear(), 0) << "held on the handbrake, not reversing";
    const auto r = drive_laps<vehicle::opponent_driver>(race, car, 2, two_lap_steps);
    EXPECT_GE(r.laps, 2.0f);
    EXPECT_EQ(r.crashes, 0);
    EXPECT_LT(r.longest_stall, 3.0f);
}

TEST(Opponent, SkillSetsThePace) {
    // Each call builds a new race, so the two runs differ in nothing but the skill.
    auto lap_steps = [](float skill) {
        loop_race race;
        auto& car =
            race.add_car<vehicle::opponent_driver>(race.loop.start(), test_loop::start_rotation);
        car.object().get<vehicle::opponent_driver>()->skill = skill;
        car.toggle_engine();
        return drive_laps<vehicle::opponent_driver>(race, car, 1, two_lap_steps).steps;
    };
    // Fewer steps for the same lap mean a faster driver.
    EXPECT_LT(lap_steps(0.95f), lap_steps(0.6f));
}

TEST(Autopilot, AutopilotAndOpponentTogetherRunTheSameTwice) {
    auto run = [] {
        loop_race race;
        // The two start side by side, 3 m to either side of the centre line.
        auto& player =
            race.add_car<vehicle::autopilot>(race.loop.start(0, -3), test_loop::start_rotation);
        auto& rival = race.add_car<vehicle::opponent_driver>(race.loop.start(0, 3),
                                                             test_loop::start_rotation);
        player.set_player(true);
        player.toggle_engine();
        rival.toggle_engine();
        std::vector<float> trace;
        // 40 rounds of 50 steps cover 40 s, and three values for each of two cars give 240 numbers
        // to compare.
        for (int i = 0; i < 40; ++i) {
            race.step(50);
            for (auto* car : {&player, &rival}) {
                trace.push_back(car->position().x);
                trace.push_back(car->position().y);
                trace.push_back(car->object().rotation());
            }
        }
        return trace;
    };
    // The comparison has no tolerance, so even a rounding difference between the runs fails it.
    EXPECT_EQ(run(), run());
}

TEST(PlayerDriver, ReadsTheAxesAndHandsOverToTheAutopilot) {
    loop_race race;
    auto& obj = race.w.instantiate(
        vehicle::car_prefab(vehicle_test::test_car(),
                            [&](engine::game_object& root) {
                                // The car needs two drivers on one object, the player's and the
                                // autopilot that stands in for it, so the prefab's callback adds
                                // both.
                                auto& player = root.add<vehicle::player_driver>();
                                player.set_stand_in(&root.add<vehicle::autopilot>(race.line));
                            }),
        {race.loop.start().x, race.loop.start().y, 0}, test_loop::start_rotation);
    auto& car = *obj.get<vehicle::vehicle_controller>();
    car.toggle_engine();
    race.step(30);
    engine::frame_input in;
    // Four different values in the order throttle, steer, brake, handbrake, so a mix-up of two
    // axes would show.
    in.axes = {0.7f, -0.4f, 0.2f, 0.1f};
    race.w.run_frame(in, engine::fixed_step_seconds);
    EXPECT_EQ(car.current_driver(), obj.get<vehicle::player_driver>());
    EXPECT_FLOAT_EQ(car.inputs().throttle, 0.7f);
    EXPECT_FLOAT_EQ(car.inputs().steer, -0.4f);
    EXPECT_FLOAT_EQ(car.inputs().brake, 0.2f);
    EXPECT_FLOAT_EQ(car.inputs().handbrake, 0.1f);
    engine::frame_input auto_in;
    auto_in.autopilot = true;
    for (int i = 0; i < 200; ++i) {
        race.w.run_frame(auto_in, engine::fixed_step_seconds);
    }
    EXPECT_GT(obj.get<vehicle::autopilot>()->progress(), 30) << "the autopilot drove";
}

// The windowed search wraps round the start of the line either way: near a hint it finds what
// the search of every sample finds.
TEST(RaceLine, LocatesAcrossTheStartFromAHintOnEitherSide) {
    test_loop loop;
    const vehicle::race_line line(loop.centre(), loop.width);
    const std::size_t n = line.samples();
    const struct {
        float station; // of the point, metres along the line
        std::size_t hint;
    } cases[] = {
        {0.5f, n - 1}, {line.length() - 0.5f, 0},  {0.5f, 0}, {3, n - 30}, {line.length() - 3, 30},
        {10, 5},       {line.length() / 2, n / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.station << ", hint " << c.hint);
        // The small shift moves the point off the line, so the lateral distance is tested with
        // something other than zero.
        const engine::vec2 p = line.point_at(c.station) + engine::vec2{0.3f, -0.2f};
        const auto near = line.locate(p, c.hint, false);
        // The last argument asks for the search of every sample, which serves as the reference for
        // the windowed one.
        const auto everywhere = line.locate(p, 0, true);
        EXPECT_EQ(near.sample, everywhere.sample);
        EXPECT_FLOAT_EQ(near.station, everywhere.station);
        EXPECT_FLOAT_EQ(near.lateral, everywhere.lateral);
    }
}

// A follower is found near where it was; put down far from there (wider off the line than
// the line is wide), it is looked for along the whole line; the first step has no last place.
TEST(RaceLine, FollowsACarNearItsLastPlaceOrFindsItAnywhere) {
    test_loop loop;
    const vehicle::race_line line(loop.centre(), loop.width);
    const float half = line.length() / 2;
    const auto place_at = [&](float station) {
        return line.locate(line.point_at(station), 0, true);
    };
    const struct {
        const char* name;
        float last;    // station of the last place; below zero, none
        float station; // where the car is now, a metre left of the line
    } cases[] = {
        {"a step on", 20, 21},
        {"across the start", line.length() - 1, 1},
        {"the first step", -1, 35},
        {"put back on the far side", 5, half + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const vehicle::race_line::place last =
            c.last < 0 ? vehicle::race_line::place{} : place_at(c.last);
        const engine::vec2 p = line.point_at(c.station) + left_normal(line.direction_at(c.station));
        const auto found = line.follow(p, c.last < 0 ? nullptr : &last);
        EXPECT_NEAR(line.ahead(c.station, found.station), 0, 0.05f);
        EXPECT_NEAR(found.lateral, 1, 0.05f);
    }
}

// A hairpin folds the line back 12 m from itself within the stretch searched near a hint:
// wherever a car is, on the line, between the legs or well off it, and wherever the hint is,
// the search near the hint finds the very place the search of every sample finds, as long as
// that place lies within the stretch.
TEST(RaceLine, LocatesNearAHintAsTheWholeSearchDoesBesideAHairpin) {
    constexpr float straight = 100;
    constexpr float bend = 6; // m, radius of the hairpins: the straights run 12 m apart
    std::vector<engine::vec2> centre;
    for (float x = 0; x < straight; x += 2) {
        centre.push_back({x, 0});
    }
    const auto round_the_bend = [&](engine::vec2 middle, float from_degrees) {
        for (int d = 0; d < 180; d += 10) {
            const float a = (from_degrees + static_cast<float>(d)) * engine::degrees_to_radians;
            centre.push_back(middle + engine::vec2{std::cos(a), std::sin(a)} * bend);
        }
    };
    round_the_bend({straight, bend}, -90);
    for (float x = straight; x > 0; x -= 2) {
        centre.push_back({x, 2 * bend});
    }
    round_the_bend({0, bend}, 90);
    const vehicle::race_line line(centre, 10);
    const std::size_t n = line.samples();
    int compared = 0;
    for (float x = -9.3f; x < straight + 11; x += 1.37f) {
        for (float y = -7.1f; y < 2 * bend + 8; y += 0.83f) {
            const engine::vec2 p{x, y};
            const auto everywhere = line.locate(p, 0, true);
            for (int offset = -40; offset <= 40; offset += 3) {
                const std::size_t hint = (everywhere.sample + n + offset) % n;
                if (std::abs(offset) > 38) {
                    continue; // the nearest sample lies at the stretch's very end or beyond it
                }
                const auto near = line.locate(p, hint, false);
                ASSERT_EQ(near.sample, everywhere.sample) << x << ", " << y << " hint " << hint;
                ASSERT_EQ(near.station, everywhere.station);
                ASSERT_EQ(near.lateral, everywhere.lateral);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 10000);
}

// Searched anywhere from a hint, wherever the hint is, the line gives the very place the walk
// of every sample gives: on a long narrow loop whose legs run 12 m apart (each beyond the
// stretch round the other's samples), at points on it, between the legs and far off it; at
// the middle between the legs two samples are exactly as near and the first of the line wins.
TEST(RaceLine, LocatesAnywhereFromAHintAsTheWalkOfEverySample) {
    const vehicle::race_line line({{0, 0}, {100, 0}, {100, 12}, {0, 12}}, 10);
    const std::size_t n = line.samples();
    ASSERT_EQ(n, 224u) << "samples a metre apart on whole metres";
    int compared = 0;
    for (float x = -31.5f; x < 140; x += 2.25f) {
        for (float y = -25.5f; y < 40; y += 1.5f) {
            const engine::vec2 p{x, y};
            const auto everywhere = line.locate(p, 0, true);
            for (std::size_t hint = 0; hint < n; hint += 5) {
                const auto anywhere = line.locate_anywhere(p, hint);
                ASSERT_EQ(anywhere.sample, everywhere.sample) << x << ", " << y << " hint " << hint;
                ASSERT_EQ(anywhere.station, everywhere.station);
                ASSERT_EQ(anywhere.lateral, everywhere.lateral);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100000);
    const engine::vec2 between{50, 6};
    for (const std::size_t hint : {std::size_t{50}, std::size_t{162}, std::size_t{0}}) {
        EXPECT_EQ(line.locate_anywhere(between, hint).sample, 50u) << "hint " << hint;
    }
}

TEST(RaceLine, MeasuresLocatesAndBendsLeftOnACounterClockwiseLoop) {
    test_loop loop;
    const vehicle::race_line line(loop.centre(), loop.width);
    const float expected = 2 * loop.straight + geometry::two_pi<float> * loop.radius;
    EXPECT_NEAR(line.length(), expected, expected * 0.01f);
    const auto at = line.locate(loop.start(0, 2), 0, true);
    EXPECT_NEAR(at.lateral, -2, 0.05f) << "start(0, 2) is 2 m to the right (outside)";
    EXPECT_NEAR(line.curvature_at(at.station), 0, 1e-4f);
    const auto bend = line.locate({loop.straight * 0.5f + loop.radius, 0}, 0, true);
    EXPECT_NEAR(line.curvature_at(bend.station), 1 / loop.radius, 0.002f);
    EXPECT_NEAR(line.ahead(line.length() - 1, 2), 3, 1e-3f) << "across the start";
    // The headings kept per sample are the directions' own, to the bit: the drivers steer by them.
    for (const float s : {0.0f, 0.5f, 61.3f, line.length() / 2, line.length() - 0.1f, -3.0f}) {
        EXPECT_EQ(line.heading_at(s), geometry::heading_deg(line.direction_at(s))) << s;
    }
}

TEST(RaceLine, RefusesLinesItCannotFollow) {
    // Two points, then three, then a width of zero: the constructor has to throw for each.
    EXPECT_THROW(vehicle::race_line({{0, 0}, {1, 0}}, 10), std::invalid_argument);
    EXPECT_THROW(vehicle::race_line({{0, 0}, {1, 0}, {0, 1}}, 10), std::invalid_argument);
    EXPECT_THROW(vehicle::race_line(test_loop{}.centre(), 0), std::invalid_argument);
}

} // namespace

namespace {

TEST(Autopilot, FindsItselfAgainAfterTheCarIsPutElsewhere) {
    loop_race race;
    auto& car = race.add_car<vehicle::autopilot>(race.loop.start(), test_loop::start_rotation);
    car.toggle_engine();
    race.step(300);
    auto& driver = *car.object().get<vehicle::autopilot>();
    // Onto the far straight, facing its way (-x).
    car.object().set_position({0, race.loop.radius, 0});
    car.object().set_rotation(90);
    // Moving the object leaves its speed alone, so it is cleared to keep the old motion from
    // carrying the car away from the new place.
    car.set_speed(0);
    race.step(2);
    // The reference comes from a search of the whole line and owes nothing to what the driver
    // remembers.
    const float expected = race.line->locate({0, race.loop.radius}, 0, true).station;
    EXPECT_NEAR(driver.place().station, expected, 3);
    // Read after the move, so the jump itself cannot count towards the 50 that follow.
    const float from = driver.progress();
    race.step(300);
    EXPECT_GT(driver.progress(), from + 50) << "drives on from there";
}

} // namespace
