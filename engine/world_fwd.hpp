#pragma once

namespace engine {

// For headers that pass the world along by reference; engine/world.hpp defines it.
class world;

} // namespace engine
