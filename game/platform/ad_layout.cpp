/*
 * Turns a banner position into the text of its enumerator's name; a position added to the enum
 * needs its own case here.
 */
#include "game/platform/ad_layout.hpp"

namespace velmaro {

const char* to_string(ad_position position) {
    switch (position) {
    case ad_position::top_left:
        return "top_left";
    case ad_position::top_center:
        return "top_center";
    case ad_position::top_right:
        return "top_right";
    case ad_position::middle_left:
        return "middle_left";
    case ad_position::middle_center:
        return "middle_center";
    case ad_position::middle_right:
        return "middle_right";
    case ad_position::bottom_left:
        return "bottom_left";
    case ad_position::bottom_center:
        return "bottom_center";
    case ad_position::bottom_right:
        return "bottom_right";
    }
    // Reached only by a value that matches none of the enumerators, such as one cast from an
    // integer.
    return "unknown";
}

} // namespace velmaro
