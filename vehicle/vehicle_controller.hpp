#pragma once

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/drawing.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "vehicle/driver.hpp"
#include "vehicle/drivetrain.hpp"
#include "vehicle/slip.hpp"
#include "vehicle/vehicle_params.hpp"

#include <array>
#include <functional>
#include <string_view>

namespace engine {
class rigid_body;
class game_object;
} // namespace engine

namespace vehicle {

class controller_listener;

enum class wheel { front_left, front_right, rear_left, rear_right };
constexpr int wheel_count = 4;
// Child objects of a car that stand for its wheels; the controller turns the front ones with
// the steering and drives their skid marks and smoke.
constexpr std::array<const char*, wheel_count> wheel_object_names{"wheel_fl", "wheel_fr",
                                                                  "wheel_rl", "wheel_rr"};

// Where a wheel of a car with these params stands, in the car's frame.
engine::vec2 wheel_position(const vehicle_params& p, wheel w);

// Where the routine "rest_position" puts a car back: a point and the rotation to face.
struct rest_pose {
    engine::vec2 position;
    float rotation = 0; // degrees
};

// The car: reads its driver every physics step and pushes the car's rigid body with the forces
// of four tyres (see tyre_model.hpp), an engine with an automatic gearbox, brakes, a handbrake
// that breaks the rear grip, drag, a top speed cap and an optional stability assist.
//
// The car's object carries the rigid body; the centre of mass is the object's origin and the
// car faces its local +y.
class vehicle_controller : public engine::component {
public:
    vehicle_controller() = default;
    explicit vehicle_controller(const vehicle_params& p) : params_(p) {}

    const vehicle_params& params() const { return params_; }
    const slide_setup& slide() const { return params_.slide; }
    void set_slide(const slide_setup& s) { params_.slide = s; }

    // A stopped engine starts (running after the start time of scaled time), a running one
    // stops; a toggle while the engine is starting is ignored.
    void toggle_engine();
    bool engine_running() const { return running_; }
    bool engine_starting() const { return starting_; }

    float top_speed() const { return params_.top_speed; } // km/h
    void set_top_speed(float kmh) { params_.top_speed = kmh; }
    bool stability_assist() const { return stability_assist_; }
    void set_stability_assist(bool on) { stability_assist_ = on; }
    // The steering angle and rate go from the maximum at low speed to the minimum at speed.
    float min_steer_angle() const { return params_.min_steer_angle; } // degrees
    float max_steer_angle() const { return params_.max_steer_angle; }
    void set_steer_angles(float min_degrees, float max_degrees);
    float min_steer_rate() const { return params_.min_steer_rate; } // lock shares per second
    float max_steer_rate() const { return params_.max_steer_rate; }
    void set_steer_rates(float min_rate, float max_rate);

    float speed() const; // km/h, magnitude
    // Sets the speed along the car's heading and stops any turning; 0 stops the car.
    void set_speed(float kmh);
    int current_gear() const { return gearbox_.gear(); }
    void set_current_gear(int gear) { gearbox_.set_gear(gear); }
    // Held brake and handbrake set by the game: 1 holds the car, 0 leaves it to the driver.
    float brake_input() const { return held_brake_; }
    void set_brake_input(float v);
    float handbrake_input() const { return held_handbrake_; }
    void set_handbrake_input(float v);

    bool is_player() const { return player_; }
    void set_player(bool player) { player_ = player; }
    float min_collision_force() const { return params_.min_collision_force; } // m/s
    void set_min_collision_force(float mps) { params_.min_collision_force = mps; }

    // "rest_position" puts the car at rest at the point its rest point gives; other names, or
    // no rest point, do nothing.
    void request_routine(std::string_view name);
    void set_rest_point(std::function<rest_pose(const vehicle_controller&)> rest_point) {
        rest_point_ = std::move(rest_point);
    }

    void set_listener(controller_listener* listener) { listener_ = listener; }
    // Without one, the first driver component on the car's object drives.
    void set_driver(driver* d) { driver_ = d; }
    driver* current_driver() const { return driver_.get(); }

    // State of the last physics step, for drivers, tools and tests.
    const wheel_slip& slip(wheel w) const { return slips_[static_cast<std::size_t>(w)]; }
    // The rear right wheel's slip as the drift rule counts it (see drift_slip in slip.hpp);
    // slip(wheel::rear_right) has the wheel's own.
    float rear_right_sideways_slip() const { return drift_slip_; }
    bool drifting() const { return is_drift(rear_right_sideways_slip()); }
    bool wheel_sliding(wheel w) const { return sliding_[static_cast<std::size_t>(w)]; }
    float steer_angle() const { return steer_angle_; } // degrees, positive to the right
    float steer_limit() const;                         // degrees at the current speed
    float steer_rate() const;                          // lock shares per second, likewise
    float rpm() const { return gearbox_.rpm(); }
    const driver_inputs& inputs() const { return inputs_; }
    engine::vec2 position() const;
    engine::vec2 heading() const;
    engine::vec2 velocity() const;
    float yaw_rate() const;                     // degrees per second, counter-clockwise
    engine::vec2 wheel_position(wheel w) const; // in the car's frame

    void awake() override;
    void fixed_update() override;
    void update() override;
    void on_collision_enter(const engine::collision& hit) override;

private:
    struct wheel_parts {
        engine::game_object* object = nullptr;
        engine::trail* marks = nullptr;
        engine::particle_emitter* smoke = nullptr;
    };
    struct sound {
        engine::audio_source* source = nullptr;
        float volume = -1;
        float pitch = -1;
    };

    engine::routine rest_position();
    // 0 up to full_steer_speed, 1 from min_steer_speed on.
    float steer_speed_share() const;
    void find_parts();
    void update_engine(float dt);
    void apply_forces(float dt, float throttle, float brake, float handbrake);
    // Radians per second squared the car turns itself back by, past the catch angle.
    float self_catch(engine::vec2 fwd, float travel) const;
    // Per second, of the slide angle's rate: more past the wide slide angle.
    float slide_damping(engine::vec2 fwd, engine::vec2 v) const;
    void report();
    void update_effects();
    void update_sounds(float brake);
    // False while time stands still or the listener mutes the car: then no sound plays.
    bool sounds_allowed() const;
    void silence();
    void set_sound(sound& s, bool on, float volume, float pitch);

    vehicle_params params_;
    drivetrain gearbox_{params_.drivetrain};
    engine::rigid_body* body_ = nullptr;
    engine::handle<driver> driver_;
    controller_listener* listener_ = nullptr;
    std::function<rest_pose(const vehicle_controller&)> rest_point_;

    bool running_ = false;
    bool starting_ = false;
    float start_left_ = 0;
    bool stability_assist_ = false;
    bool player_ = false;
    float held_brake_ = 0;
    float held_handbrake_ = 0;
    bool resting_ = false;

    driver_inputs inputs_;
    float steer_angle_ = 0;
    float long_accel_ = 0;
    float last_long_speed_ = 0;
    float last_travel_ = 0; // radians, direction of the velocity on the last step
    float last_speed_ = 0;  // m/s
    std::array<wheel_slip, wheel_count> slips_{};
    float drift_slip_ = 0;
    std::array<bool, wheel_count> sliding_{};
    std::array<wheel_parts, wheel_count> parts_{};
    sound engine_sound_;
    sound skid_sound_;
    sound brake_sound_;
    engine::audio_source* crash_sound_ = nullptr; // one thud a wall hit
};

} // namespace vehicle
