/*
 * Copies each frame's input and forgets the taken keys; the driving counter stops one past the
 * grace, so idle time never overflows it.
 */
#include "engine/input.hpp"

#include <algorithm>

namespace engine {

void input::begin_frame(const frame_input& in) {
    frame_ = in;
    taken_.clear();
    if (frames_since_driving_ <= driving_grace_frames) {
        ++frames_since_driving_;
    }
}

bool input::key_down(key k) const {
    return std::find(frame_.keys_down.begin(), frame_.keys_down.end(), k) !=
               frame_.keys_down.end() &&
           std::find(taken_.begin(), taken_.end(), k) == taken_.end();
}

} // namespace engine
