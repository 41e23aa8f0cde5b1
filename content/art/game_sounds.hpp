#pragma once

#include "engine/clip_registry.hpp"

namespace content {

// Registers the game's sounds, all synthesised: "click", "countdown", "start", "engine" (a loop
// to be pitched with the revs), "skid" (a tyre squeal loop), "crash", "brake" and "music" (a
// loop).
void register_sounds(engine::clip_registry& clips);

} // namespace content
