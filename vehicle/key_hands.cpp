#include "vehicle/key_hands.hpp"

#include "engine/frame_timing.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vehicle {
namespace {

constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float min_key_seconds = 0.06f; // a key tapped stays down this long at least
// The wheels swing this share of their lock past the wanted angle before the key changes.
constexpr float steer_margin_share = 0.15f;
// Wanted angles below this share of the lock need no key.
constexpr float dead_band_share = 0.08f;

} // namespace

void key_hands::feel_wheels(const vehicle_controller& car, float limit) {
    const float step = car.steer_rate() * limit * step_seconds;
    wheels_ = std::clamp(keys_.steer * limit, wheels_ - step, wheels_ + step);
    wheels_ = std::clamp(wheels_, -limit, limit);
}

// Each key sends the wheels towards its own angle (full left, straight, full right). The key
// held is kept until the wheels pass the wanted angle by a margin, then the one on its other
// side goes down: the wheels swing about the wanted angle as a player's tapping makes them.
float key_hands::steer_key(float wanted_degrees, float limit) const {
    const float wanted = std::clamp(wanted_degrees, -limit, limit);
    const float margin = limit * steer_margin_share;
    if (std::abs(wanted) < limit * dead_band_share && std::abs(wheels_) < margin) {
        return 0; // straight enough: no key
    }
    const float bound_for = keys_.steer * limit; // where the held key sends the wheels
    bool keep = std::abs(wanted - wheels_) <= margin;
    if (bound_for > wheels_) {
        keep = wheels_ <= wanted + margin;
    } else if (bound_for < wheels_) {
        keep = wheels_ >= wanted - margin;
    }
    if (keep) {
        return keys_.steer;
    }
    if (wheels_ < wanted) {
        return wanted > 0 ? 1.0f : 0.0f;
    }
    return wanted < 0 ? -1.0f : 0.0f;
}

driver_inputs key_hands::press(const driver_inputs& wanted) {
    float* now[] = {&keys_.throttle, &keys_.steer, &keys_.brake, &keys_.handbrake};
    const float asked[] = {wanted.throttle, wanted.steer, wanted.brake, wanted.handbrake};
    for (std::size_t i = 0; i < key_time_.size(); ++i) {
        key_time_[i] += step_seconds;
        if (asked[i] != *now[i] && key_time_[i] >= min_key_seconds) {
            *now[i] = asked[i];
            key_time_[i] = 0;
        }
    }
    return keys_;
}

} // namespace vehicle
