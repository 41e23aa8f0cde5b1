#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace server {

// What a re-simulation may take. Memory is the child's address space; 0 leaves it unlimited.
struct resimulation_limits {
    std::chrono::seconds cpu{20};
    std::chrono::seconds wall{40};
    std::size_t memory_bytes = std::size_t{2} << 30;
};

struct resimulation {
    enum class outcome {
        reproduced,     // it scores what it claims
        not_reproduced, // it scores something else
        refused,        // the game would not re-simulate it (another build, a damaged file)
        failed,         // the child crashed or ran out of time or memory
        not_started,    // the game could not be started: no fault of the run's
    };
    outcome result = outcome::failed;
    // The result line's fields, when it printed one.
    std::string status;
    std::int64_t total = 0;
    std::int64_t claimed = 0;
    std::string objective;
    std::string reason;
};

// Drives the replay again with `game --headless --replay /dev/stdin --events` in a child
// process under the limits, the replay its standard input (a file with no name: nothing is
// written to a shared folder).
resimulation resimulate(const std::filesystem::path& game, std::span<const std::uint8_t> replay,
                        const resimulation_limits& limits);

} // namespace server
