#pragma once

#include "content/loading/garage_prices.hpp"
#include "engine/game_object.hpp"
#include "game/garage/store_manager.hpp"

#include <string>
#include <vector>

namespace content {

// The garage panel: cash, browse arrows, the car's name and spec bars, buy / start / drift
// upgrade, the purchase message, the drift upgrade panel and the rewarded-cash dialogue, all
// bound to the Store_Manager on the panel, with the prices filled in. The caller wires the
// cars, the cameras and the other panels.
velmaro::Store_Manager& build_garage_screen(engine::world& w, engine::game_object& canvas,
                                            const garage_prices& prices,
                                            const std::vector<std::string>& car_names);

} // namespace content
