/*
 * Builds cars on a flat test track and checks how they look by reading the shapes, layers, colours
 * and rotations in their object trees. Most tests make their own track, so no car state passes
 * between them; one test instead parses car descriptions from text, with no track at all. Where
 * lamps or steering are under test, input goes in through the driver or the controller, the track
 * is stepped, and only then are the results read.
 */
#include "content/loading/car_catalog.hpp"
#include "content/loading/data_error.hpp"
#include "vehicle/car_look.hpp"
#include "vehicle/flat_track.hpp"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using vehicle_test::flat_track;

// Collects depth first: the object's own shapes, then each child's whole subtree. The pointers are
// borrowed, so they last only as long as the object tree does.
std::vector<const engine::shape*> shapes_under(const engine::game_object& o) {
    std::vector<const engine::shape*> out;
    for (const auto* s : o.get_all<engine::shape>()) {
        out.push_back(s);
    }
    for (const engine::game_object* c : o.children()) {
        const auto deeper = shapes_under(*c);
        out.insert(out.end(), deeper.begin(), deeper.end());
    }
    return out;
}

// Looks the lamp up afresh through the car, which must carry brake_lights: the component pointer
// is dereferenced without a check.
const engine::shape& lamp(const flat_track& t, std::size_t i) {
    return t.car->get<vehicle::brake_lights>()->lamps.at(i).require();
}

// Compares exactly, alpha included, so a colour that was blended or rounded on its way would not
// match.
bool same(engine::color a, engine::color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The garage's six cars come in six body shapes, each drawn with its own outline.
TEST(CarLook, TheSixCarsHaveSixDistinctBodies) {
    const auto cars = content::load_cars(content::cars_file());
    ASSERT_EQ(cars.size(), 6u);
    std::set<vehicle::body_style> styles;
    std::vector<std::vector<engine::vec2>> outlines;
    for (const auto& spec : cars) {
        styles.insert(spec.style);
        flat_track t(spec);
        const engine::game_object* body = t.car->find_child("body");
        ASSERT_NE(body, nullptr) << spec.name;
        EXPECT_TRUE(same(vehicle::body_colour(*t.car), spec.colour)) << spec.name;
        // Copies the points, because this pass's track and car are destroyed before the outlines
        // are compared.
        outlines.push_back(body->get<engine::shape>()->points);
    }
    // The set drops duplicates, so six entries mean that no two cars share a style.
    EXPECT_EQ(styles.size(), 6u);
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        for (std::size_t j = i + 1; j < outlines.size(); ++j) {
            // Sizes are compared first because this form of std::equal reads as many points from
            // the second outline as the first one has.
            const bool differ =
                outlines[i].size() != outlines[j].size() ||
                !std::equal(
                    outlines[i].begin(), outlines[i].end(), outlines[j].begin(),
                    [](engine::vec2 a, engine::vec2 b) { return a.x == b.x && a.y == b.y; });
            EXPECT_TRUE(differ) << cars[i].name << " and " << cars[j].name << " share a body";
        }
    }
}

// A car is more than its paint: a shadow below, tyres poking out at the four wheels, glass,
// lamps; and none of it but the paint is in the body colour.
TEST(CarLook, ACarHasAShadowWheelsGlassAndLamps) {
    flat_track t;
    const engine::game_object* shadow = t.car->find_child("shadow");
    ASSERT_NE(shadow, nullptr);
    const auto* shade = shadow->get<engine::shape>();
    EXPECT_LT(shade->fill.a, 1.0f);
    EXPECT_LT(shade->layer, t.car->find_child("body")->get<engine::shape>()->layer);
    for (const char* name : vehicle::wheel_object_names) {
        const engine::game_object* wheel = t.car->find_child(name);
        ASSERT_NE(wheel, nullptr) << name;
        EXPECT_FALSE(wheel->get_all<engine::shape>().empty()) << name;
    }
    std::size_t layers_above_paint = 0;
    const int paint_layer = t.car->find_child("body")->get<engine::shape>()->layer;
    // The walk includes the body's own paint shape, but the strict comparison leaves it out of the
    // count.
    for (const auto* s : shapes_under(*t.car->find_child("body"))) {
        layers_above_paint += s->layer > paint_layer ? 1 : 0;
    }
    // Roof, windscreen, its shine, rear window, two side windows at least.
    EXPECT_GE(layers_above_paint, 6u);
    EXPECT_TRUE(same(lamp(t, 0).fill, vehicle::brake_lights::unlit));
}

TEST(CarLook, BrakeLightsLightWhileBrakingAndTheFrontWheelsSteer) {
    flat_track t;
    t.start_engine();
    ASSERT_TRUE(t.reach(40));
    // The second value steers and the third, used further down, brakes.
    t.driver->next = {0, 1, 0, 0};
    t.step(20);
    EXPECT_NE(t.car->find_child("wheel_fl")->local_rotation(), 0.0f);
    EXPECT_NE(t.car->find_child("wheel_fr")->local_rotation(), 0.0f);
    // Rotation is local to the parent, so the car's own turning does not show here and the rear
    // wheels can be held to exactly zero.
    EXPECT_EQ(t.car->find_child("wheel_rl")->local_rotation(), 0.0f);
    EXPECT_TRUE(same(lamp(t, 1).fill, vehicle::brake_lights::unlit));

    t.driver->next = {0, 0, 1, 0};
    t.step();
    EXPECT_TRUE(same(lamp(t, 0).fill, vehicle::brake_lights::lit));
    EXPECT_TRUE(same(lamp(t, 1).fill, vehicle::brake_lights::lit));
    t.driver->next = {};
    t.step();
    EXPECT_TRUE(same(lamp(t, 0).fill, vehicle::brake_lights::unlit));
    // The game's own hold on the brake (the level's start and end) lights them too.
    t.controller->set_brake_input(1);
    t.step();
    // The driver's input is still empty, so this light comes from the controller's brake input
    // alone.
    EXPECT_TRUE(same(lamp(t, 0).fill, vehicle::brake_lights::lit));
}

TEST(CarLook, TheCarFileNamesABodyOrTakesTheNextInTurn) {
    const std::string two_cars = R"({"cars": [
        {"name": "A", "colour": "#ff0000", "top_speed_kmh": 150, "acceleration": 4, "grip": 1,
         "brakes": 8, "mass": 1200, "size": [1.8, 4.0]},
        {"name": "B", "colour": "#00ff00", "top_speed_kmh": 150, "acceleration": 4, "grip": 1,
         "brakes": 8, "mass": 1200, "size": [1.8, 4.0], "body": "supercar"}]})";
    const auto cars = content::parse_cars(two_cars, "two.json");
    // Car A gives no body and, being first in the list, gets hatch.
    EXPECT_EQ(cars[0].style, vehicle::body_style::hatch);
    EXPECT_EQ(cars[1].style, vehicle::body_style::supercar);

    std::string bad = two_cars;
    // Swaps just the eight letters inside the quotes, so the text stays valid JSON and the body
    // name is the only thing wrong.
    bad.replace(bad.find("supercar"), 8, "van");
    try {
        content::parse_cars(bad, "two.json");
        // FAIL returns from the test instead of throwing, so the handler below sees only what
        // parse_cars throws.
        FAIL() << "a body the game cannot draw was taken";
    } catch (const content::data_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("two.json"), std::string::npos) << what;
        // The index counts from zero, so the second car is cars[1].
        EXPECT_NE(what.find("cars[1].body"), std::string::npos) << what;
        EXPECT_NE(what.find("van"), std::string::npos) << what;
    }
}

TEST(CarLook, ThePlayersMarkerRingsTheCar) {
    flat_track t;
    vehicle::add_player_marker(*t.car, vehicle_test::test_car());
    const engine::game_object* marker = t.car->find_child("player marker");
    ASSERT_NE(marker, nullptr);
    const auto* ring = marker->get<engine::shape>();
    ASSERT_EQ(ring->kind, engine::shape_kind::polyline);
    EXPECT_TRUE(ring->closed);
    // Clear of the body's corners, so it reads round the car and not over it.
    const engine::vec2 size = vehicle_test::test_car().size;
    for (engine::vec2 p : ring->points) {
        // The right side is half the body's diagonal, the distance from centre to corner: a 1.8 by
        // 4.0 body gives hypot(0.9, 2.0), about 2.19.
        EXPECT_GT(std::hypot(p.x, p.y), std::hypot(size.x / 2, size.y / 2));
    }
}

} // namespace
