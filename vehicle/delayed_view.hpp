#pragma once

#include "engine/math.hpp"

#include <cstddef>
#include <vector>

namespace vehicle {

class vehicle_controller;

// What a driver sees of a car on one physics step.
struct car_sight {
    engine::vec2 position;
    engine::vec2 velocity;
    engine::vec2 heading;
    float yaw_rate = 0;    // degrees per second, counter-clockwise
    float steer_limit = 1; // degrees
    bool running = false;

    static car_sight of(const vehicle_controller& car);
    // Degrees from the direction of travel to the nose, counter-clockwise positive (the nose
    // inside a left-hand slide); 0 while the car barely moves, where travel means little.
    float slide_angle() const;
};

// The car as a driver with a reaction time sees it: shown the car every physics step, it hands
// back what the car was like the delay before (rounded up to whole steps), or the first sight
// until that long has passed. Players react in 0.15-0.25 s; a driver of ours that acts on the
// car as it is now would catch slides no player can.
class delayed_view {
public:
    explicit delayed_view(float delay_seconds);

    // Records this step's sight and returns the one the delay before.
    const car_sight& see(const vehicle_controller& car);
    const car_sight& seen() const;
    std::size_t delay_steps() const { return sights_.size() - 1; }
    float delay_seconds() const;

private:
    std::vector<car_sight> sights_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

} // namespace vehicle
