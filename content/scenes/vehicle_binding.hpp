/*
 * Lets game code work a car through the abstract velmaro::vehicle_surface while the car's state
 * stays in vehicle::vehicle_controller. The overrides forward unchanged through car(), which
 * resolves the handle that awake fills, so awake has to run before the first of them. Apart from
 * that handle nothing is stored here, so a getter reports what the controller says at that moment.
 */
#pragma once

#include "game/platform/vehicle_surface.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace content {

// The game's surface on the vehicle controller of the same car.
class controller_surface final : public velmaro::vehicle_surface {
public:
    void awake() override;

    void toggle_engine() override { car().toggle_engine(); }
    bool engine_running() const override { return car().engine_running(); }
    float top_speed() const override { return car().top_speed(); }
    void set_top_speed(float kmh) override { car().set_top_speed(kmh); }
    bool stability_assist() const override { return car().stability_assist(); }
    void set_stability_assist(bool on) override { car().set_stability_assist(on); }
    float min_steer_angle() const override { return car().min_steer_angle(); }
    float max_steer_angle() const override { return car().max_steer_angle(); }
    void set_steer_angles(float min_degrees, float max_degrees) override {
        car().set_steer_angles(min_degrees, max_degrees);
    }
    float min_steer_rate() const override { return car().min_steer_rate(); }
    float max_steer_rate() const override { return car().max_steer_rate(); }
    void set_steer_rates(float min_rate, float max_rate) override {
        car().set_steer_rates(min_rate, max_rate);
    }
    // Passes on a reference, so a caller that wants to put the old setup back after set_slide
    // should copy it first.
    const vehicle::slide_setup& slide() const override { return car().slide(); }
    void set_slide(const vehicle::slide_setup& s) override { car().set_slide(s); }
    float speed() const override { return car().speed(); }
    void set_speed(float kmh) override { car().set_speed(kmh); }
    int current_gear() const override { return car().current_gear(); }
    void set_current_gear(int gear) override { car().set_current_gear(gear); }
    float brake_input() const override { return car().brake_input(); }
    void set_brake_input(float v) override { car().set_brake_input(v); }
    float handbrake_input() const override { return car().handbrake_input(); }
    void set_handbrake_input(float v) override { car().set_handbrake_input(v); }
    bool is_player() const override { return car().is_player(); }
    void request_routine(std::string_view name) override { car().request_routine(name); }

private:
    // Const so that the getters can use it, yet it yields a mutable controller: a const surface
    // does not make the car const.
    vehicle::vehicle_controller& car() const { return controller_.require(); }

    // Not set until awake has run.
    engine::handle<vehicle::vehicle_controller> controller_;
};

} // namespace content
