#pragma once

#include <cstdint>

namespace velmaro {

// The player's cash with a reward paid in: it stops at the largest value the save file holds
// instead of wrapping round to a debt.
std::int32_t cash_with_reward(std::int32_t cash, std::int32_t reward);

} // namespace velmaro
