#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through operator new since the program started.
std::uint64_t allocation_count();

} // namespace bench
