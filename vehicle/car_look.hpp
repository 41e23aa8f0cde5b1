#pragma once

#include "engine/component.hpp"
#include "engine/drawing.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "vehicle/car_spec.hpp"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace vehicle {

inline constexpr std::array<std::string_view, 6> body_style_names{"hatch",  "rally", "coupe",
                                                                  "tourer", "racer", "supercar"};

// Draws the car on root in its livery: shadow, shaded body in its style, windscreen and rear
// window, headlights and brake lights, and the four wheels at the controller's wheel positions
// (front left, front right, rear left, rear right, in the car's frame, named as
// vehicle_controller finds them, which turns the front ones). Adds the brake_lights.
void draw_car(engine::game_object& root, const car_spec& spec,
              const std::array<engine::vec2, 4>& wheel_positions);

// The body colour of a car draw_car drew (white for any other object).
engine::color body_colour(const engine::game_object& car);

// The paint of a drawn car: its body, the darker sides, the highlights and the stripes that go
// with the colour, repainted together.
class livery : public engine::component {
public:
    enum class tone { paint, side, crown, roof, stripe };

    engine::color own; // the car's colour in the garage

    engine::color colour() const { return colour_; }
    void paint(engine::color c);
    void add(engine::shape& s, tone t);

private:
    engine::color colour_;
    std::vector<std::pair<engine::handle<engine::shape>, tone>> shapes_;
};

// A ring round the car and an arrow ahead of its nose, wide enough to pick out at the far
// camera: which car is the player's.
void add_player_marker(engine::game_object& car, const car_spec& spec);

// Lights the car's rear lamps while its driver or the game holds the brake.
class brake_lights : public engine::component {
public:
    std::array<engine::handle<engine::shape>, 2> lamps;

    static constexpr engine::color lit{1, 0.12f, 0.1f, 1};
    static constexpr engine::color unlit{0.45f, 0.04f, 0.04f, 1};

    void late_update() override;
};

} // namespace vehicle
