#pragma once

#include "engine/math.hpp"

namespace content {

// The opponent's body colour: the one the level asks for, unless it is close enough to the
// player's to be taken for it; then the first of a few stock liveries far from the player's.
engine::color opponent_livery(engine::color wanted, engine::color player);

// How far apart two colours look, 0 for the same, about 1.7 for black against white.
float colour_distance(engine::color a, engine::color b);

} // namespace content
