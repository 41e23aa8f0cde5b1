#pragma once

#include "engine/handle.hpp"
#include "engine/ui.hpp"

namespace velmaro {

// The routine name both loading bars fill under.
inline constexpr const char* fill_routine_name = "_Update";

// One step of a loading bar's fill: while the progress is short of the bound, adds the step
// (in single precision), shows it on the bar (when there is one) and returns true; returns
// false once the bar is full. The bound lies past 1 so a bar whose range ends at 1 shows full
// for its last few steps before the switch.
bool advance_loading_bar(float& progress, float step, const engine::handle<engine::slider>& bar);

} // namespace velmaro
