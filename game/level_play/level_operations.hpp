#pragma once

#include "game/level_play/game_manager.hpp"

#include <functional>
#include <span>
#include <string_view>

namespace velmaro {

// The operations a level scene's controls invoke, by name, so content can build each button
// as engine::button(name, level_operation(gm, name)). The call holds a handle: once the
// controller is gone, pressing reports a missing reference instead of reaching freed memory.
// An unknown name is refused with std::invalid_argument naming it.
std::function<void()> level_operation(Game_Manager& gm, std::string_view name);

// Every name level_operation knows.
std::span<const std::string_view> level_operation_names();

} // namespace velmaro
