#pragma once

namespace engine::render {

// What one graphics quality level (0 bare .. 5 everything) spends on a frame.
struct quality_preset {
    bool antialias = false;
    int max_circle_segments = 12;
    // Skid marks: how long a mark stays and how many points one trail keeps.
    float trail_seconds = 0;
    int trail_points = 0;
    // Smoke puffs alive at once, over all emitters.
    int max_puffs = 0;
    // A soft shadow under texts.
    bool text_shadow = false;
};

// The preset of a level; levels outside 0..5 are clamped.
quality_preset preset_for(int level);

} // namespace engine::render
