#pragma once

#include "vehicle/backing_out.hpp"
#include "vehicle/delayed_view.hpp"
#include "vehicle/driver.hpp"
#include "vehicle/key_hands.hpp"
#include "vehicle/line_follower.hpp"

#include <memory>
#include <vector>

namespace vehicle {

// Drives as a player reacting to what they see: keys only, and every decision taken on the car
// as it was the reaction time before, never on where it will be. It follows the race line at
// the speed the bends allow, and keeps to a few rules a player can learn:
// - a slide it did not ask for is caught with full opposite lock while the nose is more than
//   10 degrees off the travel, and let go under 5; at a crawl nothing is a slide;
// - a tight bend with room around the car is thrown into with a handbrake tap, the wheels into
//   the bend (or, where the tail already steps out into it, simply held); through the bend the
//   wheels point along the line, it counters once the slide passes 30 degrees and keeps the
//   throttle on while it is under 35;
// - stuck on a wall or facing the wrong way, it backs out and turns round, then pulls away
//   feathering the throttle.
class reactive_driver : public driver {
public:
    // A player's reaction: what the game's own runs drive with unless told otherwise.
    static constexpr float player_reaction_seconds = 0.2f;

    explicit reactive_driver(std::shared_ptr<const race_line> line,
                             float reaction_seconds = player_reaction_seconds);
    reactive_driver(const std::vector<engine::vec2>& centre, float width,
                    float reaction_seconds = player_reaction_seconds);

    // A reaction time of another number of steps starts the driver's sight afresh.
    void set_reaction(float seconds);
    float reaction_seconds() const { return view_.delay_seconds(); }

    // Degrees between the nose and the travel that the rules act on.
    static constexpr float catch_from = 10;
    static constexpr float catch_until = 5;
    static constexpr float counter_past = 30;
    static constexpr float lift_past = 35;

    // Share of the speed the car's grip allows in the bends that the driver dares.
    float daring = 0.9f;

    // Distance driven along the line since the first step.
    float progress() const { return follower_.progress(); }
    float laps() const { return follower_.laps(); }
    const race_line::place& place() const { return follower_.place(); }
    // True from a handbrake entry until the bend it drifts through is over.
    bool drifting_a_bend() const { return phase_ != phase::grip; }

    driver_inputs drive(const vehicle_controller& car) override;

private:
    enum class phase { grip, entry, drift };

    driver_inputs decide(const car_sight& s, const vehicle_controller& car);
    // The wheel angle (degrees, right positive) that follows the line from what was seen.
    float line_angle(const car_sight& s, const vehicle_controller& car) const;

    line_follower follower_;
    delayed_view view_;
    key_hands hands_;

    bool catching_ = false;
    phase phase_ = phase::grip;
    float phase_time_ = 0;
    float bend_sign_ = 0; // 1 a left bend, -1 a right one
    bool countering_ = false;
    float cooldown_ = 0;
    backing_out backing_;
    float pulling_away_ = 0; // seconds left of a gentle start after backing out
};

} // namespace vehicle
