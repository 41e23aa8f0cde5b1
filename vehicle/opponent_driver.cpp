#include "vehicle/opponent_driver.hpp"

#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

// The other car is close from this far behind to this far ahead (metres along the line): a
// faster car comes from behind, a slower one is caught up from behind it.
constexpr float close_behind = 15;
constexpr float close_ahead = 14;
// Centre to centre across the track while side by side: a car's width and room to spare.
constexpr float side_gap = 3.6f;
// Metres from the wall the kept side stays: clear of where the line driver slows for the wall.
constexpr float wall_margin = 2.2f;
// Still in the lane of the car ahead (metres across): no more speed than it has until out of
// its way.
constexpr float same_lane = 2.4f;
constexpr float follow_margin = 1;  // m/s slower than the car ahead
constexpr float squeeze_margin = 3; // m/s slower than a car that squeezes this one
constexpr float level_gap = 1;      // m behind that still counts as level
constexpr float crawl = 4;          // m/s: behind a car that stands, still enough to get round

} // namespace

driver_inputs opponent_driver::drive_on_line(const car_state& s, const vehicle_controller& car) {
    float lateral = 0;
    float target = target_speed(car, s);
    const vehicle_controller* other = traffic_ ? traffic_() : nullptr;
    if (other != nullptr && other != &car) {
        make_room(*other, lateral, target);
    } else {
        side_ = 0;
    }
    driver_inputs out;
    out.steer = steer_to(s, car, lookahead(s.speed), lateral);
    hold_speed(s, target, out);
    return out;
}

void opponent_driver::make_room(const vehicle_controller& other, float& lateral, float& target) {
    other_ = line().locate(other.position(), other_.sample, !other_located_);
    other_located_ = true;
    const float gap = line().ahead(place().station, other_.station); // > 0: the other is ahead
    const float across = place().lateral - other_.lateral;
    if (gap <= -close_behind || gap >= close_ahead) {
        side_ = 0;
        return;
    }
    const float room = line().width() * 0.5f - wall_margin;
    if (side_ == 0) {
        side_ = across >= 0 ? 1.0f : -1.0f;
    }
    // The other car may be heading for the line: room for it there or where it is, whichever
    // is nearer this car's side. The side stays while the cars are close: changing it would
    // cross the other car's path.
    const float clear = side_ > 0 ? std::max(other_.lateral, 0.0f) + side_gap
                                  : std::min(other_.lateral, 0.0f) - side_gap;
    lateral = std::clamp(clear, -room, room);
    if (std::abs(clear) > room && gap > -level_gap) {
        // Squeezed towards the wall by a car level or ahead: drop back behind it rather than
        // lean on it (one behind would run into this car braking).
        target = std::min(target, std::max(crawl, other.velocity().length() - squeeze_margin));
    }
    if (gap > 0 && std::abs(across) < same_lane) {
        target = std::min(target, std::max(crawl, other.velocity().length() - follow_margin));
    }
}

} // namespace vehicle
