#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// Axes a rigid body is held on; combine with |.
enum class constraints : unsigned {
    none = 0,
    freeze_position_x = 1,
    freeze_position_y = 2,
    freeze_rotation = 4,
    freeze_all = 7,
};
constexpr constraints operator|(constraints a, constraints b) {
    return static_cast<constraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(constraints set, constraints c) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(c)) == static_cast<unsigned>(c);
}

// A physics body of its object. The physics world reads these settings every fixed step and
// writes the body's motion back into the object's transform and the velocities here.
class rigid_body : public component {
public:
    float mass = 1000;
    float linear_damping = 0;
    float angular_damping = 0;

    constraints frozen() const { return constraints_; }
    void set_constraints(constraints c) { constraints_ = c; }
    bool kinematic() const { return kinematic_; }
    void set_kinematic(bool k) { kinematic_ = k; }

    vec2 velocity() const { return velocity_; }
    void set_velocity(vec2 v) {
        velocity_ = v;
        velocity_set_ = true;
    }
    float angular_velocity() const { return angular_velocity_; } // degrees per second
    void set_angular_velocity(float w) {
        angular_velocity_ = w;
        velocity_set_ = true;
    }

    // Forces accumulate until the next world step.
    void add_force(vec2 force) { force_ = force_ + force; }
    void add_torque(float torque) { torque_ += torque; }

    // Read and reset by the physics world.
    vec2 take_force() {
        const vec2 f = force_;
        force_ = {};
        return f;
    }
    float take_torque() {
        const float t = torque_;
        torque_ = 0;
        return t;
    }
    bool take_velocity_change() {
        const bool changed = velocity_set_;
        velocity_set_ = false;
        return changed;
    }
    void store_motion(vec2 v, float w) {
        velocity_ = v;
        angular_velocity_ = w;
    }
    // True when, after the last physics step, the body touches a solid collider (a wall,
    // another body); zones do not count.
    bool touching_solid() const { return touching_solid_; }
    void store_touching(bool touching) { touching_solid_ = touching; }

    void on_enable() final;
    void on_disable() final;

private:
    vec2 object_position() const;

    constraints constraints_ = constraints::none;
    bool kinematic_ = false;
    vec2 velocity_;
    float angular_velocity_ = 0;
    bool velocity_set_ = false;
    bool touching_solid_ = false;
    vec2 force_;
    float torque_ = 0;
};

} // namespace engine
