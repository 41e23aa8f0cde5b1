/*
 * Holds the table of what each quality level spends and hands out a copy of one row.
 */
#include "engine/render/quality.hpp"

#include "engine/platform.hpp"

#include <algorithm>
#include <array>

namespace engine::render {

quality_preset preset_for(int level) {
    // antialias, circle segments, trail seconds, trail points, puffs, text shadow
    static constexpr std::array<quality_preset, max_quality_level + 1> presets{{
        {false, 12, 0, 0, 0, false},
        {false, 16, 2.5f, 150, 0, false},
        {false, 24, 4, 250, 40, false},
        {true, 32, 6, 400, 90, false},
        {true, 48, 8, 600, 160, true},
        {true, 64, 10, 800, 300, true},
    }};
    // The clamp has to come before the cast, which would turn -1 into a huge index. Level 9 reads
    // the last row.
    return presets[static_cast<std::size_t>(
        std::clamp(level, min_quality_level, max_quality_level))];
}

} // namespace engine::render
