#pragma once

namespace engine {

class world;

// Box2D's solver iterations for each world step.
inline constexpr int box2d_velocity_iterations = 8;
inline constexpr int box2d_position_iterations = 3;

// Gives w a zero-gravity top-down Box2D world: rigid bodies and colliders join it while they
// are enabled, contacts reach the components as trigger and collision events after each step.
// Bodies move at most 2 m per step (100 m/s at the fixed step).
void install_box2d_physics(world& w);

} // namespace engine
