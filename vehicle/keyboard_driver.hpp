#pragma once

#include "vehicle/backing_out.hpp"
#include "vehicle/delayed_view.hpp"
#include "vehicle/driver.hpp"
#include "vehicle/key_hands.hpp"
#include "vehicle/line_follower.hpp"

#include <memory>
#include <vector>

namespace vehicle {

// Drives as a player with a keyboard can: every input is a key, on or off (steer -1, 0 or 1;
// throttle, brake and handbrake 0 or 1), a key stays down or up for a few steps at least, and
// every decision is taken on what the car did a reaction time ago. It follows the race line,
// throws the car into the tighter bends with a handbrake tap and holds the slide with
// counter-steer and the throttle; stuck against a wall, it backs out.
//
// Its figures are its own: the autopilot's tuning is not shared, so neither passes a level by
// being tuned to the other.
class keyboard_driver : public driver {
public:
    explicit keyboard_driver(std::shared_ptr<const race_line> line);
    keyboard_driver(const std::vector<engine::vec2>& centre, float width);

    // Off, the driver keeps steering into the bend through a slide instead of catching it or
    // giving it up.
    bool counter_steer = true;
    // Degrees of lock at speed the car needs before the driver throws it into a bend with the
    // handbrake: with less, the counter-steer cannot catch the slide on the way out.
    float min_tap_lock = 20;
    // Share of the speed the car's grip allows in the bends that the driver dares.
    float daring = 1.0f;

    // Distance driven along the line since the first step.
    float progress() const { return follower_.progress(); }
    float laps() const { return follower_.laps(); }
    // Where the car was on the line, as last seen.
    const race_line::place& place() const { return follower_.place(); }
    // True from a handbrake tap until the slide it started is over.
    bool sliding_on_purpose() const { return phase_ != phase::grip; }

    driver_inputs drive(const vehicle_controller& car) override;

    static constexpr float reaction_seconds = 0.15f;

private:
    enum class phase { grip, tap, hold };

    driver_inputs decide(const vehicle_controller& car);

    line_follower follower_;
    delayed_view view_{reaction_seconds};

    phase phase_ = phase::grip;
    float phase_time_ = 0;
    float turn_sign_ = 0;
    float last_tail_ = 0;
    float cooldown_ = 0;
    backing_out backing_;
    key_hands hands_;
};

} // namespace vehicle
