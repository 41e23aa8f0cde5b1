#include "content/art/opponent_livery.hpp"

#include <array>
#include <cmath>

namespace content {
namespace {

// Nearer than this, two cars a screen apart read as the same colour.
constexpr float same_looking = 0.45f;
// Weights of the channels as the eye counts them.
constexpr float red_weight = 0.9f;
constexpr float green_weight = 1.2f;
constexpr float blue_weight = 0.7f;

// Bright ones all: the mini-map's dots take these colours on its dark ground.
constexpr std::array<engine::color, 4> stock_liveries{{
    {0.95f, 0.45f, 0.05f, 1}, // orange
    {0.1f, 0.75f, 0.85f, 1},  // cyan
    {0.55f, 0.85f, 0.1f, 1},  // lime
    {0.95f, 0.2f, 0.6f, 1},   // pink
}};

} // namespace

float colour_distance(engine::color a, engine::color b) {
    const float dr = (a.r - b.r) * red_weight;
    const float dg = (a.g - b.g) * green_weight;
    const float db = (a.b - b.b) * blue_weight;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

engine::color opponent_livery(engine::color wanted, engine::color player) {
    if (colour_distance(wanted, player) >= same_looking) {
        return wanted;
    }
    engine::color best = stock_liveries.front();
    for (const engine::color& c : stock_liveries) {
        if (colour_distance(c, player) >= same_looking) {
            return c;
        }
        if (colour_distance(c, player) > colour_distance(best, player)) {
            best = c;
        }
    }
    return best;
}

} // namespace content
