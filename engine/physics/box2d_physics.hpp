#pragma once

namespace engine {

class world;

// Gives w a zero-gravity top-down Box2D world: rigid bodies and colliders join it while they
// are enabled, contacts reach the components as trigger and collision events after each step.
// Bodies move at most 2 m per step (100 m/s at the fixed step).
void install_box2d_physics(world& w);

} // namespace engine
