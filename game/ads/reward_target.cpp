/*
 * Defines the shared handle through which a finished video finds its payee.
 */
#include "game/ads/reward_target.hpp"

namespace velmaro {

engine::handle<reward_target> reward_target::current;

} // namespace velmaro
