#pragma once

#include "vehicle/driver.hpp"
#include "vehicle/race_line.hpp"

#include <memory>
#include <vector>

namespace vehicle {

// A driver that follows a closed centre line: finds itself on the line, steers with a PD loop
// on the angle between where the car goes and a point ahead on the line (counter-steering
// against the car's slide on the way), plans its speed from the curvature ahead and backs out
// when it is stuck. The AIs build on it.
class line_driver : public driver {
public:
    explicit line_driver(std::shared_ptr<const race_line> line);
    line_driver(const std::vector<engine::vec2>& centre, float width);

    const race_line& line() const { return *line_; }
    // Share of the car's grip the speed plan uses in the bends, and of its top speed.
    float skill = 0.9f;
    // Seconds after the engine runs before the driver sets off.
    float start_delay = 0;

    // Distance driven along the line since the first step (backwards counts against it).
    float progress() const { return progress_; }
    float laps() const { return progress_ / line_->length(); }
    const race_line::place& place() const { return place_; }

    void start() override;

    // Every step: follows the line, holds the car through the start delay and backs it away
    // from walls; the rest of the step is the driver's own.
    driver_inputs drive(const vehicle_controller& car) final;

protected:
    struct car_state {
        engine::vec2 velocity;
        float speed = 0;       // m/s
        float slide = 0;       // degrees from the heading to the velocity, counter-clockwise
        float travel = 0;      // degrees, direction of travel
        float facing = 0;      // degrees, direction of the car's nose
        float steer_limit = 1; // degrees
    };
    // A step of a car under way and clear of walls.
    virtual driver_inputs drive_on_line(const car_state& s, const vehicle_controller& car) = 0;
    // A step spent backing away from a wall instead.
    virtual void on_recovering() {}

    car_state read(const vehicle_controller& car) const;
    // Steering input towards the line lookahead metres ahead, lateral metres left of it.
    float steer_to(const car_state& s, const vehicle_controller& car, float lookahead,
                   float lateral);
    // Throttle and brake towards the speed (m/s).
    void hold_speed(const car_state& s, float target, driver_inputs& out) const;
    float planned_speed(const vehicle_controller& car, float station) const;
    // The planned speed a little ahead of the car, where it will be by the time it reacts.
    float target_speed(const vehicle_controller& car, const car_state& s) const;
    float lookahead(float speed) const;

private:
    // Locates the car on the line and counts its progress.
    void follow(const vehicle_controller& car);
    // True while backing away from a wall; fills out then.
    bool recovering(const car_state& s, const vehicle_controller& car, driver_inputs& out);
    // True while the start delay holds the car.
    bool waiting(const vehicle_controller& car, driver_inputs& out);
    void replan(const vehicle_controller& car);

    std::shared_ptr<const race_line> line_;
    speed_plan plan_;
    cornering planned_for_;
    race_line::place place_;
    bool located_ = false;
    float progress_ = 0;
    float last_error_ = 0;
    float last_slide_ = 0;
    float stuck_for_ = 0;
    enum class turn_phase { none, back, forward };
    turn_phase turning_ = turn_phase::none;
    float turn_time_ = 0;
    float waited_ = 0;
};

} // namespace vehicle
