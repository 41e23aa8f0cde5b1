#include "game/level_play/travel_direction.hpp"

namespace velmaro {

namespace {

// Slower than this, where the car goes says little of which way it drives round.
constexpr float judged_speed = 2.0f; // m/s
// Cosines of the angle between the velocity and the line's direction: against beyond 120
// degrees, the track's way again within 60.
constexpr float against_below = -0.5f;
constexpr float along_above = 0.5f;

} // namespace

travel_direction::travel_direction(const std::vector<engine::vec2>& centre, float width)
    : line_(centre, width) {}

bool travel_direction::follow(engine::vec2 position, engine::vec2 velocity) {
    place_ = line_.follow(position, located_ ? &place_ : nullptr);
    located_ = true;
    const float speed = velocity.length();
    if (speed < judged_speed) {
        return against_;
    }
    const float along = dot(velocity, line_.direction_at(place_.station)) / speed;
    if (along < against_below) {
        against_ = true;
    } else if (along > along_above) {
        against_ = false;
    }
    return against_;
}

} // namespace velmaro
