#include "content/game_registry.hpp"

namespace content {

void register_game(engine::world& /*w*/) {}

} // namespace content
