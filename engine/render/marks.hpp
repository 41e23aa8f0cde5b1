#pragma once

#include "engine/drawing.hpp"
#include "engine/handle.hpp"
#include "engine/render/quality.hpp"

#include <cstdint>
#include <deque>
#include <vector>

namespace engine::render {

// A point of a skid mark; a new strip starts where the trail began emitting again.
struct mark_point {
    vec2 position;
    double time = 0;
    bool strip_start = false;
};

// The marks one trail has left, in world coordinates.
struct trail_marks {
    handle<trail> owner;
    std::deque<mark_point> points;
    bool was_emitting = false;
};

struct puff {
    vec2 position;
    vec2 velocity;
    float age = 0;
    float life = 1;
    float start_radius = 0.45f;
    color tint;
};

// What the world leaves behind between frames: skid marks that accumulate while trails emit
// and fade with time, and smoke puffs that drift, grow and fade.
class marks {
public:
    // Advances to the world's scaled time; dt is the scaled frame time.
    void update(const std::vector<trail*>& trails, const std::vector<particle_emitter*>& emitters,
                double now, float dt, const quality_preset& preset, int quality);

    const trail_marks* marks_of(const trail& t) const;
    const std::vector<puff>& puffs_of(const particle_emitter& e) const;
    std::size_t puff_count() const;

private:
    struct smoke {
        handle<particle_emitter> owner;
        float pending = 0;
        std::vector<puff> puffs;
    };
    float next_random();

    std::vector<trail_marks> trails_;
    std::vector<smoke> smoke_;
    std::uint32_t random_state_ = 0x9e3779b9u;
};

} // namespace engine::render
