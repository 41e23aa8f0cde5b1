#pragma once

#include "engine/handle.hpp"
#include "game/platform/vehicle_surface.hpp"

#include <utility>

namespace velmaro {

// Carries a car controller's reports to the level play controller: content calls these from
// the vehicle package's listener of each car. Only the player's car scores and only its
// collisions cancel a drift; an opponent's crash leaves the player's drift alone.
class vehicle_report_bridge {
public:
    explicit vehicle_report_bridge(engine::handle<vehicle_surface> car) : car_(std::move(car)) {}

    // A physics step in which the rear right wheel slides sideways (slip above 0.1).
    void drift_step() const;
    // A physics step with grip.
    void grip_step() const;
    // A collision with a contact point at or above the controller's minimum force.
    void collision() const;
    // Whether the car's brake sound is muted now: sound on, a forward gear, and the level
    // paused or ended.
    bool brake_sound_muted() const;

private:
    bool reports() const;

    engine::handle<vehicle_surface> car_;
};

} // namespace velmaro
