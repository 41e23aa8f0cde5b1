#pragma once

#include "engine/math.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/world.hpp"

#include <cmath>
#include <vector>

namespace vehicle_test {

// A stadium loop: two straights joined by half circles, driven counter-clockwise.
struct test_loop {
    float straight = 120; // m
    float radius = 45;    // m, of the centre line
    float width = 16;     // m

    std::vector<engine::vec2> centre() const { return offset_line(0); }

    // The line offset metres to the right of the driving direction.
    std::vector<engine::vec2> offset_line(float offset) const {
        constexpr float spacing = 2.0f;
        constexpr float pi = 3.14159265f;
        const float r = radius + offset; // right of a counter-clockwise loop is outside
        std::vector<engine::vec2> out;
        const float half = straight * 0.5f;
        const int straight_steps = static_cast<int>(straight / spacing);
        const int arc_steps = static_cast<int>(pi * radius / spacing);
        for (int i = 0; i < straight_steps; ++i) { // bottom, going +x
            out.push_back({-half + straight * static_cast<float>(i) / straight_steps, -r});
        }
        for (int i = 0; i < arc_steps; ++i) { // right end
            const float a = -pi / 2 + pi * static_cast<float>(i) / arc_steps;
            out.push_back({half + r * std::cos(a), r * std::sin(a)});
        }
        for (int i = 0; i < straight_steps; ++i) { // top, going -x
            out.push_back({half - straight * static_cast<float>(i) / straight_steps, r});
        }
        for (int i = 0; i < arc_steps; ++i) { // left end
            const float a = pi / 2 + pi * static_cast<float>(i) / arc_steps;
            out.push_back({-half + r * std::cos(a), r * std::sin(a)});
        }
        return out;
    }

    void build_walls(engine::world& w) const {
        w.create("outer_wall").add<engine::chain_collider>(offset_line(width * 0.5f), true);
        w.create("inner_wall").add<engine::chain_collider>(offset_line(-width * 0.5f), true);
    }

    // Start on the bottom straight, facing along it.
    engine::vec2 start(float along = 0, float across = 0) const {
        return {-straight * 0.25f + along, -radius - across};
    }
    static constexpr float start_rotation = -90; // facing +x
};

} // namespace vehicle_test
