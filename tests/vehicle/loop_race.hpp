#pragma once

#include "flat_track.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/test_loop.hpp"
#include "vehicle/line_driver.hpp"

#include <memory>

namespace vehicle_test {

// A walled test loop with cars driven by AI drivers, stepped one physics step per frame.
struct loop_race {
    test_loop loop;
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    std::shared_ptr<const vehicle::race_line> line;

    explicit loop_race(test_loop l = {}) : loop(l) {
        engine::install_box2d_physics(w);
        loop.build_walls(w);
        line = std::make_shared<const vehicle::race_line>(loop.centre(), loop.width);
    }

    template <class Driver>
    vehicle::vehicle_controller& add_car(engine::vec2 at, float rotation,
                                         const vehicle::car_spec& spec = test_car()) {
        auto& car =
            w.instantiate(vehicle::car_prefab(
                              spec, [this](engine::game_object& root) { root.add<Driver>(line); }),
                          {at.x, at.y, 0}, rotation);
        return *car.template get<vehicle::vehicle_controller>();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            w.run_frame(engine::fixed_step_seconds);
        }
    }
};

// What a drive of some laps came to.
struct drive_result {
    int steps = 0;
    float laps = 0;
    int drift_steps = 0;
    int crashes = 0;
    float longest_stall = 0; // seconds without a metre of progress
};

// Race is a loop_race or any other world with a step() of one physics step.
template <class Driver, class Race>
drive_result drive_laps(Race& race, vehicle::vehicle_controller& car, float laps, int max_steps) {
    recording_listener listener;
    car.set_listener(&listener);
    auto& driver = *car.object().template get<Driver>();
    drive_result r;
    float best = 0;
    float stalled = 0;
    for (; r.steps < max_steps && driver.laps() < laps; ++r.steps) {
        race.step();
        if (driver.progress() > best + 1) {
            best = driver.progress();
            stalled = 0;
        } else {
            stalled += engine::fixed_step_seconds;
            r.longest_stall = std::max(r.longest_stall, stalled);
        }
    }
    r.laps = driver.laps();
    r.drift_steps = listener.drift_steps;
    r.crashes = static_cast<int>(listener.hits.size());
    car.set_listener(nullptr);
    return r;
}

} // namespace vehicle_test
