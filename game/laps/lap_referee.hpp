#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"

#include <cstdint>

namespace velmaro {

// The level the lap trackers run in, as they see it: how long a lap is, the flags, and who is
// told when a car ends a lap and decides what that means for the level. The level's play
// controller (Game_Manager) is the one in every level; the laps know nothing above this.
class lap_referee : public engine::component {
public:
    // Checkpoints in one lap, numbered 1 to this in driving order.
    virtual std::int32_t checkpoints_per_lap() const = 0;
    // Whether the level counts the flags the player picks up (and shows how many).
    virtual bool counts_flags() const = 0;
    virtual std::int32_t flags_picked() const = 0;
    // The player picked up a flag; returns how many it has picked up.
    virtual std::int32_t pick_flag() = 0;
    // A car ended its lap number `lap` (from 1). The trackers' positions are still the ones
    // it ended with; the tracker clears its own afterwards.
    virtual void player_lap_ended(std::int32_t lap) = 0;
    virtual void opponent_lap_ended(engine::game_object& car, std::int32_t lap) = 0;
};

} // namespace velmaro
