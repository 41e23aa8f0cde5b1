#pragma once

#include "app/options.hpp"

namespace app {

// What `velmaro` plays when no window can be opened: the autopilot drives "Level0" and a
// line is printed per lap, per committed drift and for the result.
int run_headless_demo(const options& o);

} // namespace app
