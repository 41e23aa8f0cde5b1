#include "engine/game_object.hpp"
#include "game/laps/lap_system.hpp"
#include "level_run.hpp"
#include "vehicle/autopilot.hpp"
#include "vehicle/driver.hpp"
#include "vehicle/line_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Level0 on the stock car: what scores and what does not. Grinding a wall, crawling, reversing
// and sliding the wrong way round scrub the rear wheels sideways too, but only a drift counts.
namespace {

using content::test::level_run;
using engine::vec2;
using velmaro::Game_Manager;

constexpr float left = -1, right = 1;

// Level0 runs 70 m along +x from its start line into a left-hander of about 50 m radius.
constexpr float first_corner_station = 95; // metres along the centre line, in the bend
constexpr float straight_station = 30;

// A car's rotation in degrees for a heading (the car faces its local +y).
float rotation_facing(vec2 heading) {
    return std::atan2(heading.y, heading.x) * engine::radians_to_degrees - 90;
}

vec2 turned(vec2 v, float degrees) {
    return engine::rotate(v, degrees);
}

// Puts the car at rest lateral metres left of the centre line at a station, its nose turned
// degrees left of the driving direction.
void place(engine::game_object& car, const vehicle::race_line& line, float station, float lateral,
           float degrees) {
    const vec2 along = line.direction_at(station);
    const vec2 at = line.point_at(station) + vec2{-along.y, along.x} * lateral;
    car.set_position({at.x, at.y, car.position().z});
    car.set_rotation(rotation_facing(turned(along, degrees)));
    car.get<vehicle::vehicle_controller>()->set_speed(0);
}

// Holds the car between two speeds (km/h), forwards or, with the brake, backwards.
vehicle::driver_inputs hold_speed(const vehicle::vehicle_controller& car, float lowest,
                                  float highest, float steer, bool backwards) {
    vehicle::driver_inputs in;
    in.steer = steer;
    const float pedal = car.speed() < lowest ? 1.0f : car.speed() > highest ? 0.0f : 0.3f;
    (backwards ? in.brake : in.throttle) = pedal;
    return in;
}

// Scripted inputs, one physics step at a time.
class scripted : public vehicle::driver {
public:
    std::function<vehicle::driver_inputs(const vehicle::vehicle_controller&, float)> script;
    vehicle::driver_inputs drive(const vehicle::vehicle_controller& car) override {
        t_ += engine::fixed_step_seconds;
        return script(car, t_);
    }

private:
    float t_ = 0;
};

struct scored {
    int most_points = 0; // the live count's highest value
    int total = 0;       // committed to the level's total
    bool slid = false;   // the rear right wheel itself slipped past the drift threshold
    bool wrong_way = false;
    bool whole = false; // driven to its end, the level still on
};

// How long a case drives: for some seconds or, where it has an end, until that end within them.
struct drive_for {
    float seconds = 0;
    std::function<bool()> done;
};

struct scene_case {
    std::string name;
    // Sets the car up on the level (placement, driver).
    std::function<drive_for(level_run&, engine::game_object&)> setup;
};

scored drive(const scene_case& c) {
    level_run run("drift_only_" + c.name);
    run.autopilot = false;
    run.start_level("Level0");
    engine::game_object& car = *run.level().current_car.get();
    const auto& controller = *car.get<vehicle::vehicle_controller>();
    const auto* laps = car.get<velmaro::Lap_System>();
    const drive_for length = c.setup(run, car);
    scored s;
    const int frames = static_cast<int>(length.seconds * 60);
    const auto at_end = [&] { return length.done && length.done(); };
    int i = 0;
    for (; i < frames && !run.ended() && !at_end(); ++i) {
        run.frame();
        s.most_points = std::max(s.most_points, Game_Manager::skid_points);
        s.slid =
            s.slid || vehicle::is_drift(controller.slip(vehicle::wheel::rear_right).sideways_slip);
        s.wrong_way = s.wrong_way || laps->wrong_way_shown();
    }
    s.total = run.level().drift_total();
    s.whole = !run.ended() && (length.done ? at_end() : i == frames);
    return s;
}

const vehicle::race_line& line_of(engine::game_object& car) {
    return car.get<vehicle::line_driver>()->line();
}

scripted& script(engine::game_object& car, decltype(scripted::script) inputs) {
    auto& keys = car.add<scripted>();
    keys.script = std::move(inputs);
    car.get<vehicle::vehicle_controller>()->set_driver(&keys);
    return keys;
}

// The centre line the other way round, for a driver going backwards round the lap.
std::vector<vec2> reversed_centre(const vehicle::race_line& line) {
    std::vector<vec2> points;
    const float step = line.spacing();
    for (float s = line.length(); s > 0; s -= step) {
        points.push_back(line.point_at(s));
    }
    return points;
}

const std::vector<scene_case>& no_drift_cases() {
    static const std::vector<scene_case> cases{
        {"WallPinWithThrottleAndSteer",
         [](level_run&, engine::game_object& car) {
             // A metre and a half off the first corner's inside wall, nose turned into it.
             const auto& line = line_of(car);
             place(car, line, first_corner_station, line.width() / 2 - 2.5f, 60);
             script(car, [](const auto&, float) { return vehicle::driver_inputs{1, left, 0, 0}; });
             return drive_for{15, {}};
         }},
        {"CrawlAlongAWall",
         [](level_run&, engine::game_object& car) {
             const auto& line = line_of(car);
             // Nosed 30 degrees into the wall: at 15 the rear wheel's slip peaked right at the
             // drift threshold, on one side of it or the other with the last bit of rounding.
             place(car, line, straight_station, line.width() / 2 - 1.5f, 30);
             script(car, [](const auto& c, float t) {
                 // Leaning on the wall, slowly from 3 to 11 km/h and back.
                 const float fast = 7 + 4 * std::sin(t);
                 return hold_speed(c, fast - 1, fast + 1, left, false);
             });
             return drive_for{40, {}};
         }},
        {"ReverseAlongAWall",
         [](level_run&, engine::game_object& car) {
             // The tail turned towards the straight's left wall, backing into it at 4 km/h.
             const auto& line = line_of(car);
             place(car, line, straight_station, line.width() / 2 - 2.5f, -30);
             script(car, [](const auto& c, float) { return hold_speed(c, 3, 5, right, true); });
             return drive_for{15, {}};
         }},
        {"ThreeLapsDrivenBackwards",
         [](level_run& run, engine::game_object& car) {
             // Turned round on the start line, an autopilot drifts lap after lap the wrong way.
             // After the first, the lap tracker takes a checkpoint passed backwards for one in
             // order and its warning stays down: the track's own direction tells.
             const auto& line = line_of(car);
             place(car, line, 0, 0, 180);
             auto& pilot = car.add<vehicle::autopilot>(reversed_centre(line), line.width());
             car.get<vehicle::vehicle_controller>()->set_driver(&pilot);
             run.frame();
             return drive_for{360, [&pilot] { return pilot.laps() >= 3; }};
         }},
    };
    return cases;
}

void PrintTo(const scene_case& c, std::ostream* out) {
    *out << c.name;
}

class NoDrift : public ::testing::TestWithParam<scene_case> {};

INSTANTIATE_TEST_SUITE_P(Level0, NoDrift, ::testing::ValuesIn(no_drift_cases()),
                         [](const auto& c) { return c.param.name; });

TEST_P(NoDrift, ScrubbingTheRearWheelsScoresNothing) {
    const scored s = drive(GetParam());
    EXPECT_TRUE(s.whole) << "the case drove to its end";
    EXPECT_TRUE(s.slid) << "the case does slide the rear right wheel past the threshold";
    EXPECT_EQ(s.most_points, 0);
    EXPECT_EQ(s.total, 0);
}

TEST(NoDrift, TheLapsDrivenBackwardsShowTheWrongWayWarning) {
    EXPECT_TRUE(drive(no_drift_cases().back()).wrong_way);
}

// Full throttle down the start straight, then the handbrake and full left lock at 60 km/h.
TEST(Drift, AHandbrakeSlideAtSixtyScoresFromItsFirstStep) {
    level_run run("drift_only_handbrake");
    run.autopilot = false;
    run.start_level("Level0");
    engine::game_object& car = *run.level().current_car.get();
    bool pulled = false;
    int slid_steps = 0;     // steps since the pull in which the rear right wheel slid
    int first_slid = -1;    // the first of them
    int first_counted = -1; // the step the level counted its first drift step in
    int last_points = 0;
    int step = 0;
    script(car, [&](const vehicle::vehicle_controller& c, float) {
        // Each step sees what the last one did: the wheel's slip and the level's count.
        if (pulled) {
            if (vehicle::is_drift(c.slip(vehicle::wheel::rear_right).sideways_slip)) {
                first_slid = first_slid < 0 ? step : first_slid;
                ++slid_steps;
            }
            if (Game_Manager::skid_points > last_points && first_counted < 0) {
                first_counted = step;
            }
            last_points = Game_Manager::skid_points;
            ++step;
        }
        pulled = pulled || c.speed() >= 60;
        return pulled ? vehicle::driver_inputs{0, left, 0, 1} : vehicle::driver_inputs{1, 0, 0, 0};
    });
    run.run_until([&] { return step >= 60; }, 600);
    ASSERT_TRUE(pulled);
    ASSERT_GE(first_slid, 0);
    EXPECT_EQ(first_counted, first_slid);
    EXPECT_GE(slid_steps, 25);
    EXPECT_EQ(last_points, slid_steps) << "every sliding step counted";
}

} // namespace
