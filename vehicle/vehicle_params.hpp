#pragma once

#include <array>

namespace vehicle {

// m/s of approach along the contact normal from which touching a wall or a car is a crash
// that costs the drift in progress: a kerb, a scrape or a graze slower than this never does.
constexpr float crash_speed = 3.0f;

// Tyres: how much grip a wheel has and how it gives way.
struct tyre_params {
    float grip = 1.0f;              // friction coefficient of the tyre on the track
    float peak_slip_degrees = 8.5f; // slip angle at which the tyre gives all its side grip
    float slide_grip = 0.85f;       // share of the grip left when sliding far past the peak
};

// Engine and automatic gearbox. Gear 0 is neutral, -1 reverse, 1 and up the forward gears.
struct drivetrain_params {
    float peak_torque = 320; // N·m at peak_rpm
    float idle_rpm = 900;
    float peak_rpm = 4500;
    float redline_rpm = 7000;
    float shift_up_rpm = 6400;
    float shift_down_rpm = 3000;
    std::array<float, 6> gear_ratios{3.3f, 2.2f, 1.6f, 1.25f, 1.0f, 0.84f};
    float reverse_ratio = 3.0f;
    float final_drive = 3.7f;
    float wheel_radius = 0.33f; // m
    float efficiency = 0.85f;
};

// How a car's tail behaves once it steps out: what the drift upgrades change.
struct slide_setup {
    // Share of the rear tyres' grip they have sideways (the drive keeps all of it): below 1,
    // the throttle holds a slide the front wheels steer.
    float rear_side_share = 1.0f;
    float handbrake_grip = 0.55f; // rear side grip left with the handbrake on
    float slide_damping = 1.25f;  // share of the slide angle's rate taken out per second
    // Past this angle between the heading and the travel the car turns itself back towards
    // the travel, by catch_gain degrees per second squared for each degree past it: a car
    // with little lock whose keys cannot catch a wide slide catches it itself.
    float catch_angle = 180.0f;
    float catch_gain = 0.0f;
};

// Everything the controller needs to know about one car's body and running gear.
struct vehicle_params {
    float mass = 1200;         // kg
    float width = 1.9f;        // m, body
    float length = 4.3f;       // m, body
    float wheelbase = 2.6f;    // m, front to rear axle
    float track = 1.6f;        // m, left to right wheel
    float cg_to_front = 1.25f; // m, centre of mass to the front axle
    float cg_height = 0.35f;   // m, for the load moving between the axles
    tyre_params tyres;
    drivetrain_params drivetrain;
    float brake_deceleration = 9.0f; // m/s² at full brake, before the tyres give way
    float front_brake_share = 0.6f;
    float handbrake_force_share = 1.2f; // of the rear axle's load: enough to lock the wheels
    // The rear tyres grip more than the front ones: a car pushed past its limit runs wide
    // instead of spinning unless the driver provokes the rear, and a slide the front wheels
    // counter-steer (with no more than 10 degrees of lock) comes back.
    float rear_grip_share = 1.4f;
    float drag = 0.42f;               // N per (m/s)²
    float rolling_resistance = 12.0f; // N per m/s
    float top_speed = 200;            // km/h
    float min_steer_angle = 15;       // degrees at speed
    float max_steer_angle = 35;       // degrees at a standstill
    // Shares of the lock the wheels turn per second: the maximum up to full_steer_speed, the
    // minimum from min_steer_speed on, and between them eased like the lock.
    float min_steer_rate = 6.0f;
    float max_steer_rate = 6.0f;
    float full_steer_speed = 20.0f; // km/h below which the maximum angle applies
    float min_steer_speed = 120.0f; // km/h from which the minimum angle applies
    float engine_start_seconds = 0.5f;
    float stability_gain = 3.0f; // share of excess yaw rate taken out per second
    slide_setup slide;
    // A wide slide is damped harder, up to wide_slide_damping more at twice the angle, so the
    // tail a handbrake tap throws out slows down soon enough for 10 degrees of counter-lock to
    // catch it; held drifts stay below the angle and feel the same.
    float wide_slide_angle = 20.0f;  // degrees between the heading and the travel
    float wide_slide_damping = 3.0f; // per second
    // m/s of approach along the contact normal that counts as a crash: a wall scraped at any
    // speed while sliding is no crash, a knock into it is.
    float min_collision_force = crash_speed;
};

} // namespace vehicle
