/*
 * Moves a progress value owned by the caller one step towards a fixed bound, then mirrors the new
 * value on the slider.
 */
#include "game/flow/loading_bar.hpp"

namespace velmaro {

namespace {

constexpr double full_bar_bound = 1.08;

} // namespace

bool advance_loading_bar(float& progress, float step, const engine::handle<engine::slider>& bar) {
    if (static_cast<double>(progress) >= full_bar_bound) {
        return false;
    }
    progress += step;
    if (engine::slider* s = bar.get()) {
        s->set_value(progress);
    }
    return true;
}

} // namespace velmaro
