#include "engine/input.hpp"

#include <algorithm>

namespace engine {

void input::begin_frame(const frame_input& in) {
    keys_down_.assign(in.keys_down.begin(), in.keys_down.end());
    axes_ = in.axes;
    autopilot_ = in.autopilot;
}

bool input::key_down(key k) const {
    return std::find(keys_down_.begin(), keys_down_.end(), k) != keys_down_.end();
}

} // namespace engine
