#pragma once

#include <optional>

namespace velmaro {

inline constexpr int level_unlocked = 1;

// The number of levels: the length of the progress store's unlock table.
int level_count();

// Entry n of the unlock table; nothing for a number outside it (a damaged current level, a
// button wired to a level the table does not know).
std::optional<int> unlock_entry(int level);

} // namespace velmaro
