#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "game/level_play/travel_direction.hpp"
#include "support/scratch_dir.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::vec2;

// A round track driven counter-clockwise, long enough round that a car put back across it is
// beyond the stretch of line searched around its last place.
constexpr float radius = 60;
constexpr float width = 12;
constexpr float fast = 15; // m/s

vec2 round_the_circle(float degrees) {
    const float a = degrees * engine::degrees_to_radians;
    return {radius * std::cos(a), radius * std::sin(a)};
}

std::vector<vec2> circle() {
    std::vector<vec2> points;
    for (int d = 0; d < 360; d += 5) {
        points.push_back(round_the_circle(static_cast<float>(d)));
    }
    return points;
}

// One physics step of the car: where it is round the circle and metres off the line, how far
// its velocity turns from the track's way (counter-clockwise) and how fast it goes.
struct step {
    float at = 0;
    float lateral = 0;
    float off_track = 0;
    float speed = fast;
};

struct travel_case {
    std::string name;
    std::vector<step> steps;
    bool against = false; // after the last
};

bool follow(velmaro::travel_direction& travel, const step& s) {
    const vec2 outward = round_the_circle(s.at) * (1 / radius);
    const vec2 position = outward * (radius - s.lateral);
    const vec2 track_way{-outward.y, outward.x};
    return travel.follow(position, engine::rotate(track_way, s.off_track) * s.speed);
}

TEST(TravelDirection, JudgesAgainstTheTrackOnlyWellPastThePerpendicular) {
    const travel_case cases[] = {
        {"the track's way round", {{0, 0, 0}}, false},
        {"backwards round", {{0, 0, 180}}, true},
        {"a forward slide across the line wide of the bend", {{0, 0, 0}, {10, -5, 110}}, false},
        {"a forward slide across the line on the inside", {{0, 0, 0}, {10, 5, -110}}, false},
        {"well past the perpendicular", {{0, 0, 0}, {10, 0, 125}}, true},
        {"turning round from backwards, not yet back", {{0, 0, 180}, {10, 0, 70}}, true},
        {"turned round from backwards", {{0, 0, 180}, {10, 0, 55}}, false},
        {"slow steps judge nothing", {{0, 0, 0}, {0, 0, 180, 1.5f}}, false},
        {"slow steps keep it against", {{0, 0, 180}, {0, 0, 0, 1.5f}}, true},
        // Put back across the circle (a revive): the line is looked for everywhere again.
        {"moved far round the line", {{0, 0, 0}, {180, 0, 0}}, false},
        {"moved far round the line, backwards", {{0, 0, 180}, {180, 0, 180}}, true},
    };
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    for (const travel_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& travel = w.create(c.name).add<velmaro::travel_direction>(circle(), width);
        bool against = false;
        for (const step& s : c.steps) {
            against = follow(travel, s);
        }
        EXPECT_EQ(against, c.against);
        EXPECT_EQ(travel.against(), c.against);
    }
}

} // namespace
