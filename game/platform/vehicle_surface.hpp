#pragma once

#include "engine/component.hpp"
#include "vehicle/vehicle_params.hpp"

#include <string_view>

namespace velmaro {

// What level play uses of a car's vehicle controller. The vehicle package knows nothing of
// the game; content binds its controller to this surface on every car.
class vehicle_surface : public engine::component {
public:
    // A stopped engine starts, a running one stops; ignored while the engine is starting.
    virtual void toggle_engine() = 0;
    virtual bool engine_running() const = 0;

    virtual float top_speed() const = 0; // km/h
    virtual void set_top_speed(float kmh) = 0;
    virtual bool stability_assist() const = 0;
    virtual void set_stability_assist(bool on) = 0;
    virtual float min_steer_angle() const = 0; // degrees
    virtual float max_steer_angle() const = 0;
    virtual void set_steer_angles(float min_degrees, float max_degrees) = 0;
    virtual float min_steer_rate() const = 0; // shares of the lock per second
    virtual float max_steer_rate() const = 0;
    virtual void set_steer_rates(float min_rate, float max_rate) = 0;
    // How the tail steps out and comes back (the drift upgrades change it).
    virtual const vehicle::slide_setup& slide() const = 0;
    virtual void set_slide(const vehicle::slide_setup& s) = 0;

    virtual float speed() const = 0; // km/h
    virtual void set_speed(float kmh) = 0;
    virtual int current_gear() const = 0;
    virtual void set_current_gear(int gear) = 0;
    virtual float brake_input() const = 0; // 0 releases, 1 holds the car
    virtual void set_brake_input(float v) = 0;
    virtual float handbrake_input() const = 0;
    virtual void set_handbrake_input(float v) = 0;

    virtual bool is_player() const = 0;
    // Starts a routine of the controller by name; unknown names are ignored.
    virtual void request_routine(std::string_view name) = 0;
};

} // namespace velmaro
