/*
 * Adds the reward in 64 bits, then clamps to int32: 2147483600 + 100 gives 2147483647, not a
 * negative sum.
 */
#include "game/progress/cash.hpp"

#include <algorithm>
#include <limits>

namespace velmaro {

std::int32_t cash_with_reward(std::int32_t cash, std::int32_t reward) {
    const std::int64_t sum = std::int64_t{cash} + reward;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace velmaro
