#include "content/tracks/track_world.hpp"
#include "engine/rigid_body.hpp"
#include "level_run.hpp"
#include "support/case_name.hpp"
#include "vehicle/vehicle_controller.hpp"
#include "vehicle/vehicle_params.hpp"

#include <cmath>
#include <string>

// Level0's car thrown sideways at a wall, over a kerb or along the wall, in the real scene: only
// a knock into the wall at the crash speed or more costs the drift, and then the HUD says why
// beside the red count for about a second.
namespace content {
namespace {

using test::level_run;

constexpr float degrees_to_radians = 0.01745329f;
constexpr int settle_frames = 30;  // after the tap: the engine runs, the car stands
constexpr int contact_frames = 45; // long enough to reach the wall in every case
constexpr int reason_frames = 60;  // about a second of the reason shown
constexpr int bounce_frames = 20;
constexpr int kerb_frames = 30;     // over the kerb, and not yet across the track to the far wall
constexpr float slide_degrees = 20; // between the nose and the travel: a drift
constexpr float right_wall_y = -9;  // the start straight's right wall (18 m wide, along +x)
constexpr float first_corner_inside_m = 7.6f; // left of the line: a wheel on the inside kerb
constexpr float car_half_width = 0.95f;
constexpr float car_half_length = 2.15f;
constexpr float wall_gap = 0.1f; // m

struct touch_log : engine::component {
    int touches = 0;
    float fastest = 0; // m/s along the contact normal
    void on_collision_enter(const engine::collision& hit) override {
        ++touches;
        fastest = std::max(fastest, hit.normal_speed);
    }
};

struct slide_case {
    const char* name;
    engine::vec2 at;
    float travel_deg; // direction of the velocity, counter-clockwise from +x
    float nose_deg;   // heading, likewise
    float kmh;
    bool touches_wall;
    bool crash;
    int frames = contact_frames + 2 * reason_frames;
};

engine::vec2 along(float degrees) {
    return {std::cos(degrees * degrees_to_radians), std::sin(degrees * degrees_to_radians)};
}

// Down the start straight, sliding towards its right wall with the nose turned into it, a
// hand's width off it.
slide_case at_the_wall(const char* name, float kmh, float into_wall_deg, bool crash) {
    const float nose = -(into_wall_deg + slide_degrees);
    const float turn = std::abs(nose) * degrees_to_radians;
    const float reach = car_half_width * std::cos(turn) + car_half_length * std::sin(turn);
    return {name, {20, right_wall_y + reach + wall_gap}, -into_wall_deg, nose, kmh, true, crash};
}

// The first corner's inside kerb, sliding along the bend with the nose out: paint, nothing
// to hit.
slide_case on_the_kerb() {
    const engine::vec2 a{113.22f, 21.15f};
    const engine::vec2 b{117.76f, 30.05f};
    const engine::vec2 tangent = (b - a) * (1 / (b - a).length());
    const float travel = std::atan2(tangent.y, tangent.x) / degrees_to_radians;
    return {"KerbInsideTheFirstCorner",
            a + engine::vec2{-tangent.y, tangent.x} * first_corner_inside_m,
            travel,
            travel - slide_degrees,
            60,
            false,
            false,
            kerb_frames};
}

class CrashReason : public testing::TestWithParam<slide_case> {};

TEST_P(CrashReason, OnlyAKnockAtTheCrashSpeedCostsTheDriftAndSaysWall) {
    const slide_case& c = GetParam();
    level_run run("crash_reason_" + std::string(c.name));
    run.autopilot = false;
    run.start_level("Level0");
    for (int i = 0; i < settle_frames; ++i) {
        run.frame();
    }
    auto& gm = run.level();
    engine::game_object& car = *gm.current_car.get();
    auto& touched = car.add<touch_log>();
    car.set_position({c.at.x, c.at.y, 0});
    car.set_rotation(rotation_for_heading(static_cast<double>(c.nose_deg)));
    car.get<engine::rigid_body>()->set_velocity(along(c.travel_deg) * (c.kmh / 3.6f));
    car.get<engine::rigid_body>()->set_angular_velocity(0);
    bool red = false;
    bool drifted = false;
    int first_shown = -1;
    int last_shown = -1;
    for (int i = 0; i < c.frames; ++i) {
        run.frame();
        drifted = drifted || velmaro::Game_Manager::skid_points > 0;
        red = red || gm.skid_text->color == engine::color::red();
        if (!gm.crash_reason_text->value.empty()) {
            EXPECT_EQ(gm.crash_reason_text->value, "WALL!");
            first_shown = first_shown < 0 ? i : first_shown;
            last_shown = i;
        }
    }
    EXPECT_TRUE(drifted) << "the slide scored before anything was touched";
    EXPECT_EQ(touched.touches > 0, c.touches_wall);
    EXPECT_EQ(touched.fastest >= vehicle::crash_speed, c.crash)
        << static_cast<double>(touched.fastest) << " m/s";
    EXPECT_EQ(red, c.crash);
    if (c.crash) {
        // A second knock in the bounce may hold it up a little longer.
        EXPECT_GE(last_shown - first_shown + 1, reason_frames);
        EXPECT_LE(last_shown - first_shown + 1, reason_frames + bounce_frames);
        EXPECT_TRUE(gm.crash_reason_text->value.empty()) << "the reason goes after a second";
    } else {
        EXPECT_EQ(first_shown, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level0, CrashReason,
    testing::Values(at_the_wall("GrazeAt60", 60, 4, false), // 1.2 m/s towards the wall
                    at_the_wall("GrazeAt40", 40, 5, false), // 1 m/s
                    at_the_wall("KnockAt60", 60, 25, true), // 7 m/s
                    on_the_kerb()),
    [](const testing::TestParamInfo<slide_case>& p) { return std::string(p.param.name); });

} // namespace
} // namespace content
