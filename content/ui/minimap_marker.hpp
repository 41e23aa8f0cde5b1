#pragma once

#include "content/art/track_pictures.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

namespace content {

// A dot on the mini-map that follows a car: the player's (the level's current car) or a given
// one. Its paint takes the car's body colour.
class minimap_marker : public engine::component {
public:
    minimap_marker(map_projection projection, float map_size, float dot_size)
        : projection_(projection), map_size_(map_size), dot_size_(dot_size) {}

    engine::handle<engine::game_object> car; // unset: the player's car
    engine::handle<engine::image> paint;

    void late_update() override;

private:
    map_projection projection_;
    float map_size_;
    float dot_size_;
};

} // namespace content
