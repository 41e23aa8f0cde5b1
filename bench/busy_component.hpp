#pragma once

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

namespace bench {

// A typical game component: a per-frame step and a routine that never ends.
class busy : public engine::component {
public:
    float travelled = 0;
    int ticks = 0;

    void start() override { start_routine("spin", spin()); }
    void update() override { travelled += world().delta_time(); }

private:
    engine::routine spin() {
        for (;;) {
            ++ticks;
            co_await engine::next_frame{};
        }
    }
};

} // namespace bench
