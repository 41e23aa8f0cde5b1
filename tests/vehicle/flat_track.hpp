/*
 * Gives a test one car whose inputs it writes and whose reports it reads. flat_track builds the
 * world, places the car with a scripted driver on it and connects the recording listener. A test
 * then sets driver->next, calls step and looks at the controller, the car or the listener. Inputs
 * stay in force until they are replaced, and the throttle does nothing before start_engine.
 */
#pragma once

#include "engine/physics/box2d_physics.hpp"
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"
#include "vehicle/car_prefab.hpp"
#include "vehicle/controller_listener.hpp"
#include "vehicle/driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace vehicle_test {

// Inputs a test sets step by step.
struct scripted_driver : vehicle::driver {
    vehicle::driver_inputs next;
    vehicle::driver_inputs drive(const vehicle::vehicle_controller&) override { return next; }
};

struct recording_listener : vehicle::controller_listener {
    // The counts only grow; a test that wants a fresh start assigns an empty listener, which keeps
    // the address the controller was given.
    int drift_steps = 0;
    int grip_steps = 0;
    std::vector<engine::collision> hits;
    bool mute_brakes = false;
    bool mute_all = false;
    void drift_step(vehicle::vehicle_controller&) override { ++drift_steps; }
    void grip_step(vehicle::vehicle_controller&) override { ++grip_steps; }
    void collision(vehicle::vehicle_controller&, const engine::collision& hit) override {
        hits.push_back(hit);
    }
    bool brake_sound_muted(const vehicle::vehicle_controller&) override { return mute_brakes; }
    bool sounds_muted(const vehicle::vehicle_controller&) override { return mute_all; }
};

inline vehicle::car_spec test_car() {
    vehicle::car_spec s;
    s.name = "test car";
    s.colour = {0.8f, 0.1f, 0.1f, 1};
    s.top_speed = 180;
    s.acceleration = 5;
    s.grip = 1;
    s.brakes = 9;
    s.mass = 1200;
    return s;
}

// A world with physics and one car on open ground, stepped one physics step per frame.
struct flat_track {
    // scratch_dir asks for the current test, so a track can be built only while one runs. A second
    // track in the same test empties the directory again.
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::game_object* car = nullptr;
    vehicle::vehicle_controller* controller = nullptr;
    scripted_driver* driver = nullptr;
    recording_listener listener;

    explicit flat_track(const vehicle::car_spec& spec = test_car(), engine::vec2 at = {},
                        float rotation = 0) {
        engine::install_box2d_physics(w);
        car = &w.instantiate(
            vehicle::car_prefab(spec,
                                [](engine::game_object& root) { root.add<scripted_driver>(); }),
            {at.x, at.y, 0}, rotation);
        controller = car->get<vehicle::vehicle_controller>();
        driver = car->get<scripted_driver>();
        controller->set_listener(&listener);
        controller->set_player(true);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            w.run_frame(engine::fixed_step_seconds);
        }
    }
    void start_engine() {
        controller->toggle_engine();
        // Starting takes 25 steps, so after 30 the engine is running.
        step(30);
    }
    // Full throttle until the speed is reached; false if it never is.
    bool reach(float kmh, int max_steps = 3000) {
        // These inputs are still set when reach returns, so the car keeps accelerating unless the
        // test replaces them.
        driver->next = {1, 0, 0, 0};
        for (int i = 0; i < max_steps; ++i) {
            if (controller->speed() >= kmh) {
                return true;
            }
            step();
        }
        return false;
    }
};

} // namespace vehicle_test
