#pragma once

#include "engine/math.hpp"
#include "vehicle/race_line.hpp"

#include <memory>

namespace vehicle {

class vehicle_controller;
struct car_sight;
struct vehicle_params;

// What the key-pressing drivers share of their rules: the speed they plan along the race line,
// where they saw the car on it, and the wheel angle that puts the car on an arc through a point
// of the line ahead. Each driver keeps its own reactions and bend rules around it.
class line_follower {
public:
    // Where the drivers look for the speed ahead, and how far over it they brake.
    static constexpr float speed_look_seconds = 0.5f;
    static constexpr float brake_over = 1.5f; // m/s over the planned speed

    explicit line_follower(std::shared_ptr<const race_line> line);

    const race_line& line() const { return *line_; }

    // Draws up the speed plan again where the car's lock at speed or top speed changed (the
    // garage and the upgrades change them between runs), or where there is none yet.
    void keep_plan(const vehicle_controller& car);
    // The planned speed at the station, by the share of it the driver dares, never over the
    // car's top speed (m/s).
    float target_speed(const vehicle_controller& car, float station, float daring) const;

    // Finds the car on the line where it was seen and counts the way it made along it.
    void locate(engine::vec2 seen_at);
    const race_line::place& place() const { return place_; }
    // Distance driven along the line since the first step (backwards counts against it).
    float progress() const { return progress_; }
    float laps() const { return progress_ / line_->length(); }

    // Degrees counter-clockwise of the car's travel as seen: `facing`, its heading, while it
    // barely moves.
    static float travel_degrees(const car_sight& s, float facing);
    // Degrees from the travel of the arc through the aim point (to_aim from the car), with the
    // slip the front tyres need for the arc's side force on this car; closer aims count as
    // min_aim metres away.
    static float arc_angle(engine::vec2 to_aim, float travel, float speed, float min_aim,
                           const vehicle_params& p);

private:
    std::shared_ptr<const race_line> line_;
    speed_plan plan_;
    float planned_lock_ = -1;
    float planned_top_ = -1;
    race_line::place place_;
    bool located_ = false;
    float progress_ = 0;
};

} // namespace vehicle
