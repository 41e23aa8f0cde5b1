/*
 * Counts a load down; when it ends, the slot is empty again unless the caller then marks it
 * loaded.
 */
#include "sdk/ad_slot.hpp"

#include <algorithm>

namespace sdk {

void ad_slot::request(int frames) {
    if (state_ != state::empty) {
        return;
    }
    state_ = state::loading;
    frames_left_ = std::max(1, frames);
}

bool ad_slot::tick() {
    if (state_ != state::loading || --frames_left_ > 0) {
        return false;
    }
    state_ = state::empty;
    return true;
}

} // namespace sdk
