#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

#include <vector>

namespace engine {

// What the renderer draws of the world: shapes in their object's local coordinates, trails and
// smoke, drawn by layer (low first), then in creation order. Customary layers: the ground and
// the track 0, skid marks 1, cars 2 and up, smoke 5.
enum class shape_kind { polygon, polyline, circle, rectangle };

class shape : public component {
public:
    shape_kind kind = shape_kind::rectangle;
    std::vector<vec2> points; // polygon and polyline
    vec2 size{1, 1};          // rectangle, centred on the object
    float radius = 0.5f;      // circle
    float line_width = 0.2f;  // polyline
    bool closed = false;      // polyline
    color fill = color::white();
    int layer = 0;
    // Drawn only from this graphics quality level on (shadows, decoration).
    int min_quality = 0;
    // Neither moves nor changes while it is shown (the track): the window may draw it once and
    // keep the picture while the camera only slides over it. Moving one anyway costs a redraw.
    bool still = false;
};

// Marks left on the ground while emitting (skid marks), in world coordinates.
class trail : public component {
public:
    bool emitting = false;
    float width = 0.35f;
    color tint{0.08f, 0.08f, 0.08f, 0.7f};
    int min_quality = 1;
    int layer = 1;
};

// Puffs of smoke or dust from the object while emitting; rate in puffs per second.
class particle_emitter : public component {
public:
    bool emitting = false;
    float rate = 30;
    color tint{0.85f, 0.85f, 0.85f, 0.5f};
    int min_quality = 2;
    int layer = 5;
};

} // namespace engine
