#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "vehicle/race_line.hpp"

#include <vector>

namespace velmaro {

// Whether a car travels the track's way round or against it: its velocity beside the direction
// of the centre line nearest to it. The lap tracker's warning knows only the checkpoints, and
// after a lap driven backwards it takes the next one for a step forward; the line does not.
// Content puts one on the player's car, whose drift steps score only the track's way round.
class travel_direction : public engine::component {
public:
    // centre: the closed centre line in driving order; width: the drivable width across it.
    travel_direction(const std::vector<engine::vec2>& centre, float width);

    // Follows the car through one physics step; true while it travels against the track. The
    // judgement turns only well past the perpendicular either way, so a forward slide that
    // crosses the line wide of a bend keeps counting.
    bool follow(engine::vec2 position, engine::vec2 velocity);
    bool against() const { return against_; }

private:
    vehicle::race_line line_;
    vehicle::race_line::place place_;
    bool located_ = false;
    bool against_ = false;
};

} // namespace velmaro
