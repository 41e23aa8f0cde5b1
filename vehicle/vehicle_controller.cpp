#include "vehicle/vehicle_controller.hpp"

#include "engine/frame_timing.hpp"
#include "engine/game_object.hpp"
#include "engine/rigid_body.hpp"
#include "engine/world_services.hpp"
#include "maths/maths.hpp"
#include "vehicle/controller_listener.hpp"
#include "vehicle/tyre_model.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

using engine::vec2;

constexpr float kmh_per_mps = 3.6f;
constexpr float gravity = 9.81f;
// Below this ground speed a held brake engages reverse.
constexpr float reverse_engage_speed = 0.5f; // m/s
constexpr float pedal_pressed = 0.5f;
constexpr float pedal_touched = 0.1f;
// Each axle keeps at least this share of the car's weight however hard it brakes.
constexpr float min_axle_load_share = 0.2f;
// How quickly the felt longitudinal acceleration follows the real one (per step).
constexpr float accel_smoothing = 0.3f;
// Share of a wheel's carried mass the tyre may stop in one step (below 1 keeps it stable).
constexpr float stop_relaxation = 0.8f;
// How quickly the speed above the cap is taken off (share per step).
constexpr float cap_relaxation = 0.5f;
// Drive fades out over this share of the top speed below it.
constexpr float cap_fade_share = 0.005f;
constexpr float min_assist_speed = 3.0f; // m/s
// The engine's hold on a car off the throttle: all of it up to the first speed, none from the
// second on.
constexpr float engine_brake_full_speed = 30 / kmh_per_mps;
constexpr float engine_brake_fade_speed = 50 / kmh_per_mps;
constexpr float min_effect_speed = 2.0f; // m/s: slower than this leaves no marks
// The screech is heard from the drift's first step and grows with the slip.
constexpr float skid_sound_floor = 0.3f; // volume at the drift threshold
constexpr float skid_sound_gain = 3.0f;  // volume per unit of sideways slip past the drift
// A wall hit thuds louder the faster the car closed in on it; a scrape stays silent.
constexpr float min_thud_speed = 0.5f;   // m/s along the contact normal
constexpr float full_thud_speed = 10.0f; // m/s
constexpr float engine_idle_pitch = 0.7f;
constexpr float engine_pitch_range = 1.3f;
constexpr float engine_volume = 0.6f;
constexpr float sound_epsilon = 0.01f;
constexpr float rest_hold_step = 0.1f; // the car is held at rest for ten frames

// Velocity of a point at arm from the centre of a body turning at w rad/s.
vec2 spin(float w, vec2 arm) {
    return {-w * arm.y, w * arm.x};
}
// A driver's value that is not a number (a broken device, a bad script) reads as released:
// passed on, it would stop the physics.
float clamp_input(float v, float lowest) {
    return std::isfinite(v) ? std::clamp(v, lowest, 1.0f) : 0.0f;
}

float clamp01(float v) {
    return clamp_input(v, 0.0f);
}

} // namespace

void vehicle_controller::toggle_engine() {
    if (starting_) {
        return;
    }
    if (running_) {
        running_ = false;
        return;
    }
    starting_ = true;
    start_left_ = params_.engine_start_seconds;
}

void vehicle_controller::set_steer_angles(float min_degrees, float max_degrees) {
    params_.min_steer_angle = min_degrees;
    params_.max_steer_angle = max_degrees;
}

void vehicle_controller::set_steer_rates(float min_rate, float max_rate) {
    params_.min_steer_rate = min_rate;
    params_.max_steer_rate = max_rate;
}

float vehicle_controller::speed() const {
    return velocity().length() * kmh_per_mps;
}

void vehicle_controller::set_speed(float kmh) {
    if (body_ == nullptr) {
        return;
    }
    body_->set_velocity(heading() * (kmh / kmh_per_mps));
    body_->set_angular_velocity(0);
    last_long_speed_ = kmh / kmh_per_mps;
    long_accel_ = 0;
}

void vehicle_controller::set_brake_input(float v) {
    held_brake_ = clamp01(v);
}
void vehicle_controller::set_handbrake_input(float v) {
    held_handbrake_ = clamp01(v);
}

void vehicle_controller::request_routine(std::string_view name) {
    if (name == "rest_position" && rest_point_) {
        start_routine("rest_position", rest_position());
    }
}

engine::routine vehicle_controller::rest_position() {
    const rest_pose pose = rest_point_(*this);
    engine::game_object& car = object();
    car.set_position({pose.position.x, pose.position.y, car.position().z});
    car.set_rotation(pose.rotation);
    set_speed(0);
    steer_angle_ = 0;
    resting_ = true;
    for (float t = 0; t < 1; t += rest_hold_step) {
        co_await engine::next_frame{};
    }
    resting_ = false;
}

float vehicle_controller::steer_speed_share() const {
    const float span = params_.min_steer_speed - params_.full_steer_speed;
    return span > 0 ? clamp01((speed() - params_.full_steer_speed) / span) : 1.0f;
}

float vehicle_controller::steer_limit() const {
    const float t = steer_speed_share();
    return params_.max_steer_angle + (params_.min_steer_angle - params_.max_steer_angle) * t;
}

float vehicle_controller::steer_rate() const {
    const float t = steer_speed_share();
    return params_.max_steer_rate + (params_.min_steer_rate - params_.max_steer_rate) * t;
}

vec2 vehicle_controller::position() const {
    return object().position().xy();
}
vec2 vehicle_controller::heading() const {
    return object().forward();
}
vec2 vehicle_controller::velocity() const {
    return body_ ? body_->velocity() : vec2{};
}
float vehicle_controller::yaw_rate() const {
    return body_ ? body_->angular_velocity() : 0.0f;
}

vec2 wheel_position(const vehicle_params& p, wheel w) {
    const float half_track = p.track * 0.5f;
    const float front = p.cg_to_front;
    const float rear = p.cg_to_front - p.wheelbase;
    switch (w) {
    case wheel::front_left:
        return {-half_track, front};
    case wheel::front_right:
        return {half_track, front};
    case wheel::rear_left:
        return {-half_track, rear};
    case wheel::rear_right:
        break;
    }
    return {half_track, rear};
}

vec2 vehicle_controller::wheel_position(wheel w) const {
    return vehicle::wheel_position(params_, w);
}

void vehicle_controller::awake() {
    body_ = get<engine::rigid_body>();
    find_parts();
}

void vehicle_controller::find_parts() {
    for (std::size_t i = 0; i < wheel_count; ++i) {
        wheel_parts& p = parts_[i];
        p.object = object().find_child(wheel_object_names[i]);
        if (p.object != nullptr) {
            p.marks = p.object->get<engine::trail>();
            p.smoke = p.object->get<engine::particle_emitter>();
        }
    }
    for (engine::audio_source* s : object().get_all<engine::audio_source>()) {
        if (!s->clip) {
            continue;
        }
        if (s->clip->name == "engine") {
            engine_sound_.source = s;
        } else if (s->clip->name == "skid") {
            skid_sound_.source = s;
        } else if (s->clip->name == "brake") {
            brake_sound_.source = s;
        } else if (s->clip->name == "crash") {
            crash_sound_ = s;
        }
    }
}

void vehicle_controller::fixed_update() {
    if (body_ == nullptr) {
        return;
    }
    const float dt = engine::fixed_step_seconds;
    update_engine(dt);
    if (!driver_) {
        driver_ = get<driver>();
    }
    inputs_ = driver_ && driver_->is_active_and_enabled() ? driver_->drive(*this) : driver_inputs{};
    inputs_.throttle = clamp01(inputs_.throttle);
    inputs_.steer = clamp_input(inputs_.steer, -1.0f);
    inputs_.brake = clamp01(inputs_.brake);
    inputs_.handbrake = clamp01(inputs_.handbrake);

    float throttle = running_ ? inputs_.throttle : 0.0f;
    float brake = std::max(inputs_.brake, held_brake_);
    float handbrake = std::max(inputs_.handbrake, held_handbrake_);
    if (resting_) {
        throttle = 0;
        brake = 1;
        handbrake = 1;
    }

    // Reverse: the brake pedal held at a standstill drives backwards, the throttle brakes.
    const float v_long = dot(velocity(), heading());
    const bool free_to_reverse = running_ && held_brake_ == 0 && !resting_;
    if (free_to_reverse && gearbox_.gear() >= 0 && inputs_.brake > pedal_pressed &&
        throttle < pedal_touched && v_long < reverse_engage_speed) {
        gearbox_.set_gear(-1);
    } else if (gearbox_.gear() < 0 && (throttle > pedal_touched || !free_to_reverse) &&
               v_long > -reverse_engage_speed) {
        gearbox_.set_gear(1);
    }
    if (gearbox_.gear() < 0) {
        std::swap(throttle, brake);
        brake = std::max(brake, held_brake_);
    }

    apply_forces(dt, throttle, brake, handbrake);
    report();
    update_effects();
    update_sounds(brake);
}

void vehicle_controller::update_engine(float dt) {
    if (!starting_) {
        return;
    }
    start_left_ -= dt;
    if (start_left_ <= 0) {
        starting_ = false;
        running_ = true;
    }
}

void vehicle_controller::apply_forces(float dt, float throttle, float brake, float handbrake) {
    const vehicle_params& p = params_;
    const geometry::turning body_turn = geometry::turning::by_degrees(object().rotation());
    const vec2 fwd = body_turn({0, 1});
    const vec2 right = body_turn({1, 0});
    const vec2 v = velocity();
    const float w = yaw_rate() * engine::degrees_to_radians;
    const float v_long = dot(v, fwd);
    const float speed = v.length();

    // Steering eases towards the driver's wish within the angle this speed allows.
    const float limit = steer_limit();
    const float target = inputs_.steer * limit;
    const float step = steer_rate() * limit * dt;
    steer_angle_ = std::clamp(target, steer_angle_ - step, steer_angle_ + step);
    steer_angle_ = std::clamp(steer_angle_, -limit, limit);

    long_accel_ += accel_smoothing * ((v_long - last_long_speed_) / dt - long_accel_);
    last_long_speed_ = v_long;
    const float weight = p.mass * gravity;
    const float rear_static = weight * p.cg_to_front / p.wheelbase;
    const float shift = std::clamp(p.mass * long_accel_ * p.cg_height / p.wheelbase,
                                   weight * min_axle_load_share - rear_static,
                                   weight * (1 - min_axle_load_share) - rear_static);
    const float rear_load = (rear_static + shift) * 0.5f;
    const float front_load = (weight - rear_static - shift) * 0.5f;

    gearbox_.update(v_long, throttle, running_);
    const float top = p.top_speed / kmh_per_mps;
    const float fade = clamp01((top - speed) / std::max(top * cap_fade_share, 1e-3f));
    const float clutch = (1 - brake) * (1 - handbrake);
    const float drive = gearbox_.drive_force(throttle) * clutch * (v_long > 0 ? fade : 1.0f);
    const float brake_total = p.mass * p.brake_deceleration * brake;
    const float front_brake = brake_total * p.front_brake_share * 0.5f;
    const float rear_brake = brake_total * (1 - p.front_brake_share) * 0.5f +
                             handbrake * p.handbrake_force_share * rear_load;
    const float rear_grip = p.rear_grip_share * (1 + (p.slide.handbrake_grip - 1) * handbrake);
    const geometry::turning steer_turn = geometry::turning::by_degrees(-steer_angle_);
    const vec2 steer_fwd = steer_turn(fwd);
    const vec2 steer_right = steer_turn(right);

    vec2 force;
    float torque = 0;
    for (std::size_t i = 0; i < wheel_count; ++i) {
        const bool front = i < 2;
        const vec2 arm = body_turn(wheel_position(static_cast<wheel>(i)));
        tyre_input in;
        in.contact_velocity = v + spin(w, arm);
        in.heading = front ? steer_fwd : fwd;
        in.right = front ? steer_right : right;
        in.load = front ? front_load : rear_load;
        in.drive_force = front ? 0.0f : drive * 0.5f;
        in.brake_force = front ? front_brake : rear_brake;
        in.grip_scale = front ? 1.0f : rear_grip;
        in.side_share = front ? 1.0f : p.slide.rear_side_share;
        in.carried_mass = p.mass / wheel_count * stop_relaxation;
        in.step_seconds = dt;
        const tyre_output out = tyre_force(p.tyres, in);
        slips_[i] = out.slip;
        sliding_[i] = out.sliding;
        force = force + out.force;
        torque += cross(arm, out.force);
    }
    drift_slip_ = drift_slip(slips_[static_cast<std::size_t>(wheel::rear_right)].sideways_slip,
                             {speed, v_long, body_->touching_solid()});

    force = force - v * (p.drag * speed) - v * p.rolling_resistance;
    // Off the throttle the engine holds the car back in gear, fading out as the pedal is
    // touched, so a car left alone slows to a stop instead of rolling on. It acts along the
    // car's axis, and only at town speeds: a lift at speed, in a slide, feels as it did.
    const float lift = clamp01(1 - throttle / pedal_touched);
    const float low_speed = clamp01((engine_brake_fade_speed - speed) /
                                    (engine_brake_fade_speed - engine_brake_full_speed));
    const float hold = std::min(gearbox_.engine_brake_force() * lift * clutch * low_speed,
                                std::abs(v_long) * p.mass * stop_relaxation / dt);
    force = force - fwd * (v_long > 0 ? hold : -hold);
    if (speed > top && speed > 0) {
        force = force - v * (p.mass * (speed - top) / speed / dt * cap_relaxation);
    }
    const float inertia = p.mass * (p.length * p.length + p.width * p.width) / 12;
    // The tail swings out and back no faster than the tyres' own feel allows: the part of the
    // yaw rate that turns the body against its path (the slide angle's rate) is damped, so a
    // slide grows and settles over a fraction of a second a driver can follow. Turning with
    // the path, in a corner or a held drift, is left alone.
    const float travel = maths::atan2(v.y, v.x);
    if (speed > min_assist_speed && last_speed_ > min_assist_speed) {
        const float path_rate = std::remainder(travel - last_travel_, engine::two_pi) / dt;
        torque -= inertia * (w - path_rate) * slide_damping(fwd, v);
        torque -= self_catch(fwd, travel) * inertia;
    }
    last_travel_ = travel;
    last_speed_ = speed;
    if (stability_assist_ && speed > min_assist_speed) {
        // Takes out the yaw beyond what the steering asks for: tames oversteer.
        const float wanted =
            -v_long * maths::tan(steer_angle_ * engine::degrees_to_radians) / p.wheelbase;
        if (std::abs(w) > std::abs(wanted)) {
            torque -= inertia * (w - wanted) * p.stability_gain;
        }
    }
    body_->add_force(force);
    body_->add_torque(torque);
}

float vehicle_controller::self_catch(vec2 fwd, float travel) const {
    const slide_setup& s = params_.slide;
    const float slide = std::remainder(maths::atan2(fwd.y, fwd.x) - travel, engine::two_pi);
    const float past = std::abs(slide) - s.catch_angle * engine::degrees_to_radians;
    return past > 0 ? s.catch_gain * past * (slide > 0 ? 1.0f : -1.0f) : 0.0f;
}

float vehicle_controller::slide_damping(vec2 fwd, vec2 v) const {
    const vehicle_params& p = params_;
    // Forwards or backwards, the angle between the body's axis and the travel.
    const float slide =
        maths::atan2(std::abs(cross(fwd, v)), std::abs(dot(fwd, v))) / engine::degrees_to_radians;
    const float wide = clamp01((slide - p.wide_slide_angle) / p.wide_slide_angle);
    return p.slide.slide_damping + p.wide_slide_damping * wide;
}

void vehicle_controller::report() {
    if (listener_ == nullptr || !player_) {
        return;
    }
    if (drifting()) {
        listener_->drift_step(*this);
    } else {
        listener_->grip_step(*this);
    }
}

void vehicle_controller::update_effects() {
    const bool moving = velocity().length() > min_effect_speed;
    for (std::size_t i = 0; i < wheel_count; ++i) {
        const bool sliding = moving && (sliding_[i] || is_drift(slips_[i].sideways_slip));
        if (parts_[i].marks != nullptr) {
            parts_[i].marks->emitting = sliding;
        }
        if (parts_[i].smoke != nullptr) {
            parts_[i].smoke->emitting = sliding;
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (parts_[i].object != nullptr) {
            parts_[i].object->set_local_rotation(-steer_angle_);
        }
    }
}

void vehicle_controller::set_sound(sound& s, bool on, float volume, float pitch) {
    if (s.source == nullptr) {
        return;
    }
    if (on != s.source->is_playing()) {
        if (on) {
            s.source->play();
        } else {
            s.source->stop();
        }
    }
    if (std::abs(volume - s.volume) > sound_epsilon || (volume == 0 && s.volume != 0)) {
        s.volume = volume;
        s.source->set_volume(volume);
    }
    if (std::abs(pitch - s.pitch) > sound_epsilon) {
        s.pitch = pitch;
        s.source->set_pitch(pitch);
    }
}

bool vehicle_controller::sounds_allowed() const {
    return services().time_scale() > 0 && (listener_ == nullptr || !listener_->sounds_muted(*this));
}

void vehicle_controller::silence() {
    for (sound* s : {&engine_sound_, &skid_sound_, &brake_sound_}) {
        set_sound(*s, false, 0, s->pitch);
    }
}

void vehicle_controller::update_sounds(float brake) {
    if (!sounds_allowed()) {
        silence();
        return;
    }
    const float revs = engine_idle_pitch + engine_pitch_range * gearbox_.rev_share();
    set_sound(engine_sound_, running_, engine_volume, revs);
    const float rr = std::abs(slip(wheel::rear_right).sideways_slip);
    const float rl = std::abs(slip(wheel::rear_left).sideways_slip);
    const float past = std::max(rr, rl) - drift_slip_threshold;
    const float skid = past > 0 ? clamp01(skid_sound_floor + past * skid_sound_gain) : 0.0f;
    set_sound(skid_sound_, skid > 0, skid, 1);
    const bool moving = velocity().length() > min_effect_speed;
    float brake_volume = moving ? brake : 0.0f;
    if (listener_ != nullptr && listener_->brake_sound_muted(*this)) {
        brake_volume = 0;
    }
    set_sound(brake_sound_, brake_volume > 0, brake_volume, 1);
}

void vehicle_controller::update() {
    // While time stands still (the pause, a result's freeze) no physics step runs, so the
    // frame silences the car; its next physics step makes it heard again.
    if (!sounds_allowed()) {
        silence();
    } else if (listener_ != nullptr && listener_->brake_sound_muted(*this)) {
        set_sound(brake_sound_, false, 0, brake_sound_.pitch);
    }
}

void vehicle_controller::on_collision_enter(const engine::collision& hit) {
    if (crash_sound_ != nullptr && hit.contact_count >= 1 && hit.normal_speed > min_thud_speed &&
        sounds_allowed()) {
        crash_sound_->play_one_shot(crash_sound_->clip,
                                    clamp01(hit.normal_speed / full_thud_speed));
    }
    if (listener_ != nullptr && hit.contact_count >= 1 &&
        hit.normal_speed >= params_.min_collision_force) {
        listener_->collision(*this, hit);
    }
}

} // namespace vehicle
