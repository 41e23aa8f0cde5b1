/*
 * Builds a car as a stack of flat shapes on child objects of root and keeps its colours up to date
 * afterwards. draw_car takes the table entry for the car's style, scales it by the car's half size
 * and makes the shadow and body from it, then adds wheels and lamps. Shapes whose colour follows
 * the paint are made without a fill and handed to the livery, so painting has to come after the
 * body is drawn. brake_lights keeps handles to the two rear lamps and switches their fill in
 * late_update.
 */
#include "vehicle/car_look.hpp"

#include "engine/world.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vehicle {
namespace {

using engine::vec2;

// Drawing order, bottom up.
constexpr int marker_layer = 7;
constexpr int shadow_layer = 8;
constexpr int wheel_layer = 9;
constexpr int body_layer = 10;
constexpr int top_layer = 11;
constexpr int detail_layer = 12;
constexpr int glass_layer = 13;
constexpr int light_layer = 14;
constexpr int wing_layer = 15;

constexpr float tyre_width = 0.36f;
constexpr float tyre_length = 0.72f;
constexpr float rim_share = 0.45f;
constexpr engine::color tyre_colour{0.07f, 0.07f, 0.07f, 1};
constexpr engine::color rim_colour{0.55f, 0.56f, 0.6f, 1};
constexpr engine::color glass_colour{0.1f, 0.14f, 0.2f, 1};
constexpr engine::color glass_shine{0.35f, 0.45f, 0.55f, 1};
constexpr engine::color head_light_colour{1, 0.96f, 0.75f, 1};
constexpr engine::color trim_colour{0.08f, 0.08f, 0.09f, 1};
constexpr engine::color shadow_colour{0, 0, 0, 0.35f};
constexpr engine::color marker_colour{1, 0.85f, 0.15f, 0.85f};
constexpr vec2 shadow_offset{0.35f, -0.45f};
constexpr int shadow_quality = 1;
// The sides fall away darker than the top; the highlight runs along the crown.
constexpr float side_shade = 0.55f;
// The top panel is smaller than the body under it, so a darker rim of side shows around it: a
// hatch 1.9 m wide reaches 0.95 * 0.88 = 0.84 m from the middle, its top only 0.67 m.
constexpr float top_width_share = 0.8f;
constexpr float top_length_share = 0.94f;
constexpr float crown_width_share = 0.22f;
constexpr float crown_lift = 0.3f;
constexpr float roof_lift = 0.12f;
constexpr float lamp_width = 0.4f;
constexpr float lamp_depth = 0.16f;
constexpr float mirror_length = 0.22f;
constexpr float mirror_reach = 0.16f;
constexpr float spot_lamp_radius = 0.14f;
constexpr float marker_line = 0.4f;
constexpr float marker_reach = 0.72f; // ring radius, of the car's length
constexpr float arrow_length = 1.3f;
constexpr float arrow_half_width = 0.8f;
constexpr int marker_ring_points = 40;

// A body shape in units of the car's half width (x, the right side) and half length (y, the
// nose at +1): the right half of the outline from the tail's middle to the nose's.
struct style_look {
    // Must start and end on the centre line (x exactly 0) and run in order from tail to nose:
    // outline() mirrors the points with any other x.
    std::vector<vec2> half_outline;
    // The four y values must fall from here to rear_window_back; the roof and its rails take their
    // length from the second minus the third.
    float windscreen_front; // y of the windscreen's lower edge
    float windscreen_back;  // where the roof starts
    float rear_window_front;
    float rear_window_back;
    float cabin_half_width; // of the half width
    // The table fills the fields by position and leaves out trailing flags, which then stay false,
    // so moving a flag here changes what the entries mean.
    bool stripes = false;   // two stripes over the body's length
    bool centre_stripe = false;
    bool rear_wing = false;
    bool roof_rails = false;
    bool vents = false;      // slats over the engine behind the cabin
    bool nose_lamps = false; // rally spot lamps
};

// The entries stand in the order of body_style, because the enum's value is the index, with no
// range check. The table is built on the first call and lives until the program ends, so callers
// may keep the reference.
const style_look& look_of(body_style s) {
    static const std::array<style_look, 6> looks = {{
        // hatch: short and round, a tall cabin nearly to the tail.
        {{{0, -1}, {0.8f, -0.98f}, {0.88f, -0.88f}, {0.88f, 0.7f}, {0.8f, 0.9f}, {0.5f, 1}, {0, 1}},
         0.34f,
         0.12f,
         -0.62f,
         -0.82f,
         0.78f},
        // rally: boxy with flared arches, twin stripes and spot lamps.
        {{{0, -1},
          {0.86f, -1},
          {0.93f, -0.78f},
          {0.87f, -0.5f},
          {0.87f, 0.45f},
          {0.93f, 0.62f},
          {0.88f, 0.92f},
          {0.6f, 1},
          {0, 1}},
         0.3f,
         0.1f,
         -0.52f,
         -0.72f,
         0.76f,
         true,
         false,
         true,
         false,
         false,
         true},
        // coupe: a long bonnet, the cabin set back, a rounded tail.
        {{{0, -1},
          {0.7f, -0.98f},
          {0.86f, -0.84f},
          {0.9f, -0.3f},
          {0.88f, 0.6f},
          {0.74f, 0.9f},
          {0.4f, 1},
          {0, 1}},
         0.08f,
         -0.16f,
         -0.48f,
         -0.7f,
         0.72f},
        // tourer: long and square, a long roof with rails.
        {{{0, -1},
          {0.85f, -0.99f},
          {0.9f, -0.9f},
          {0.9f, 0.75f},
          {0.82f, 0.95f},
          {0.45f, 1},
          {0, 1}},
         0.3f,
         0.1f,
         -0.68f,
         -0.86f,
         0.8f,
         false,
         false,
         false,
         true},
        // racer: a narrow nose, wide hips, a small bubble cabin and a wing.
        {{{0, -1},
          {0.9f, -0.95f},
          {0.95f, -0.6f},
          {0.86f, 0},
          {0.72f, 0.6f},
          {0.5f, 0.95f},
          {0.2f, 1},
          {0, 1}},
         0.1f,
         -0.06f,
         -0.3f,
         -0.42f,
         0.56f,
         false,
         true,
         true},
        // supercar: a wedge with the cabin forward and slats over the engine.
        {{{0, -1},
          {0.8f, -0.97f},
          {0.95f, -0.75f},
          {0.95f, -0.2f},
          {0.86f, 0.4f},
          {0.62f, 0.85f},
          {0.25f, 1},
          {0, 1}},
         0.28f,
         0.02f,
         -0.18f,
         -0.3f,
         0.66f,
         false,
         false,
         false,
         false,
         true},
    }};
    return looks[static_cast<std::size_t>(s)];
}

engine::color shade(engine::color c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

// Moves each channel the given share of its way to 1, so 0.5 with a share of 0.3 becomes 0.65.
// Alpha is kept.
engine::color towards_white(engine::color c, float share) {
    return {c.r + (1 - c.r) * share, c.g + (1 - c.g) * share, c.b + (1 - c.b) * share, c.a};
}

// A stripe colour that stands out on the body: dark on light paint, white on dark.
engine::color contrast(engine::color c) {
    constexpr float light = 0.6f;
    // The weights add up to 1, so a grey's luma is its own value. Pure yellow gives 0.89 and gets
    // the dark blue, pure red gives 0.3 and gets white.
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return luma > light ? engine::color{0.1f, 0.2f, 0.6f, 1} : engine::color::white();
}

engine::shape& add_shape(engine::game_object& obj, engine::shape_kind kind, engine::color fill,
                         int layer) {
    auto& s = obj.add<engine::shape>();
    s.kind = kind;
    s.fill = fill;
    s.layer = layer;
    return s;
}

engine::shape& polygon(engine::game_object& obj, std::vector<vec2> points, engine::color fill,
                       int layer) {
    auto& s = add_shape(obj, engine::shape_kind::polygon, fill, layer);
    s.points = std::move(points);
    return s;
}

// The whole outline from the right half, scaled to the car.
std::vector<vec2> outline(const style_look& look, vec2 half, vec2 scale = {1, 1}) {
    // Goes up the right side and then back down the left in reverse, so the points follow the edge
    // once round without crossing. The hatch's 7 points become 12.
    std::vector<vec2> out;
    for (vec2 p : look.half_outline) {
        out.push_back({p.x * half.x * scale.x, p.y * half.y * scale.y});
    }
    for (auto it = look.half_outline.rbegin(); it != look.half_outline.rend(); ++it) {
        // The middle points of tail and nose are their own mirror images; adding them again would
        // double them.
        if (it->x != 0) {
            out.push_back({-it->x * half.x * scale.x, it->y * half.y * scale.y});
        }
    }
    return out;
}

// A band across the car from y0 to y1 (in half lengths), half_width0 wide at y0 and half_width1
// at y1 (in metres).
std::vector<vec2> band(float hl, float y0, float half_width0, float y1, float half_width1) {
    // y0 may lie ahead of y1, as it does for the windows; the corners then run the other way round
    // but still bound the same four-sided shape.
    return {{-half_width0, y0 * hl},
            {half_width0, y0 * hl},
            {half_width1, y1 * hl},
            {-half_width1, y1 * hl}};
}

engine::shape& rectangle(engine::game_object& obj, vec2 at, vec2 size, engine::color fill,
                         int layer) {
    const vec2 h{size.x / 2, size.y / 2};
    return polygon(obj,
                   {{at.x - h.x, at.y - h.y},
                    {at.x + h.x, at.y - h.y},
                    {at.x + h.x, at.y + h.y},
                    {at.x - h.x, at.y + h.y}},
                   fill, layer);
}

void draw_body(engine::game_object& body, const style_look& look, vec2 half, livery& paint) {
    const auto painted = [&paint](engine::shape& s, livery::tone t) { paint.add(s, t); };
    const engine::color none{};
    painted(
        polygon(body, outline(look, half, {top_width_share, top_length_share}), none, top_layer),
        livery::tone::paint);
    painted(polygon(body, outline(look, half), none, body_layer), livery::tone::side);
    const float crown = half.x * crown_width_share;
    painted(polygon(body, band(half.y, -0.9f, crown, 0.9f, crown * 0.8f), none, top_layer),
            livery::tone::crown);

    const float cabin = half.x * look.cabin_half_width;
    const float pillar = cabin * 0.86f;
    painted(polygon(body, band(half.y, look.windscreen_back, cabin, look.rear_window_front, cabin),
                    none, detail_layer),
            livery::tone::roof);
    polygon(body, band(half.y, look.windscreen_front, pillar, look.windscreen_back, cabin),
            glass_colour, glass_layer);
    // The reflection is pulled in at both ends to stay inside the glass: for the hatch it runs
    // from 0.31 to 0.16, within the windscreen's 0.34 to 0.12.
    polygon(body,
            band(half.y, look.windscreen_front - 0.03f, pillar * 0.4f, look.windscreen_back + 0.04f,
                 cabin * 0.25f),
            glass_shine, glass_layer);
    polygon(body, band(half.y, look.rear_window_front, cabin, look.rear_window_back, pillar),
            glass_colour, glass_layer);
    // Side windows: a thin dark strip each side of the roof.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * cabin;
        polygon(body,
                {{x, look.windscreen_back * half.y},
                 {x + side * 0.08f, look.windscreen_back * half.y},
                 {x + side * 0.08f, look.rear_window_front * half.y},
                 {x, look.rear_window_front * half.y}},
                glass_colour, glass_layer);
        // The door mirror starts at 0.9 of the half width and reaches outwards, so on a car 1.9 m
        // wide it spans 0.855 to 1.015 m from the middle.
        painted(
            rectangle(body,
                      {side * (half.x * 0.9f + mirror_reach / 2), look.windscreen_front * half.y},
                      {mirror_reach, mirror_length}, none, detail_layer),
            livery::tone::side);
    }

    if (look.stripes) {
        for (float side : {-1.0f, 1.0f}) {
            painted(rectangle(body, {side * half.x * 0.18f, 0}, {half.x * 0.14f, half.y * 1.85f},
                              none, detail_layer),
                    livery::tone::stripe);
        }
    }
    if (look.centre_stripe) {
        painted(
            rectangle(body, {0, half.y * 0.1f}, {half.x * 0.3f, half.y * 1.7f}, none, detail_layer),
            livery::tone::stripe);
    }
    if (look.roof_rails) {
        for (float side : {-1.0f, 1.0f}) {
            // The rails sit at the middle of the roof and take 0.9 of its length: for the tourer,
            // centred at -0.29 and 0.70 half lengths long.
            rectangle(
                body,
                {side * cabin * 0.8f, (look.windscreen_back + look.rear_window_front) * half.y / 2},
                {0.07f, (look.windscreen_back - look.rear_window_front) * half.y * 0.9f},
                trim_colour, glass_layer);
        }
    }
    if (look.vents) {
        constexpr int slats = 4;
        for (int i = 0; i < slats; ++i) {
            // The first slat lies 0.1 half lengths behind the rear window and the rest follow 0.11
            // apart; the supercar's fall at -0.4, -0.51, -0.62 and -0.73.
            const float y = (look.rear_window_back - 0.1f - 0.11f * static_cast<float>(i)) * half.y;
            rectangle(body, {0, y}, {cabin * 1.4f, 0.07f}, trim_colour, glass_layer);
        }
    }
    if (look.rear_wing) {
        rectangle(body, {0, -half.y * 0.93f}, {half.x * 2.1f, 0.28f}, trim_colour, wing_layer);
        for (float side : {-1.0f, 1.0f}) {
            rectangle(body, {side * half.x * 1.02f, -half.y * 0.93f}, {0.08f, 0.5f}, trim_colour,
                      wing_layer);
        }
    }
    if (look.nose_lamps) {
        for (float side : {-1.0f, 1.0f}) {
            // The circle is given only a radius, so each lamp gets its own object to place it.
            auto& lamp = body.world().create("spot lamp", &body);
            lamp.set_local_position({side * half.x * 0.22f, half.y * 0.9f, 0});
            add_shape(lamp, engine::shape_kind::circle, head_light_colour, light_layer).radius =
                spot_lamp_radius;
        }
    }
}

} // namespace

void draw_car(engine::game_object& root, const car_spec& spec,
              const std::array<engine::vec2, 4>& wheel_positions) {
    const style_look& look = look_of(spec.style);
    const vec2 half{spec.size.x / 2, spec.size.y / 2};
    engine::world& w = root.world();

    auto& shadow = w.create("shadow", &root);
    shadow.set_local_position({shadow_offset.x, shadow_offset.y, 0});
    polygon(shadow, outline(look, half), shadow_colour, shadow_layer).min_quality = shadow_quality;

    for (std::size_t i = 0; i < wheel_count; ++i) {
        const vec2 at = wheel_positions[i];
        // vehicle_controller finds the wheels by these names, so wheel_positions has to be in the
        // same order as wheel_object_names.
        auto& tyre = w.create(wheel_object_names[i], &root);
        tyre.set_local_position({at.x, at.y, 0});
        // Centred on the tyre object's origin, so turning the object swings the wheel about its
        // own middle.
        rectangle(tyre, {}, {tyre_width, tyre_length}, tyre_colour, wheel_layer);
        rectangle(tyre, {}, {tyre_width * 1.02f, tyre_length * rim_share}, rim_colour, wheel_layer);
        if (i >= 2) {
            tyre.add<engine::trail>();
            tyre.add<engine::particle_emitter>();
        }
    }

    auto& body = w.create("body", &root);
    // On root and not on the body, because body_colour() looks for it on the car object itself.
    auto& paint = root.add<livery>();
    draw_body(body, look, half, paint);
    // own keeps the garage colour when a later paint() changes the current one.
    paint.own = spec.colour;
    paint.paint(spec.colour);

    auto& lights = w.create("lights", &root);
    auto& brakes = root.add<brake_lights>();
    // The lamp's outer edge, not its centre, ends at 0.97 of the half length; the negated value
    // puts the brake lamps equally far towards the tail.
    const float nose = half.y * 0.97f - lamp_depth / 2;
    for (std::size_t i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const float x = side * (half.x * 0.62f);
        rectangle(lights, {x, nose}, {lamp_width, lamp_depth}, head_light_colour, light_layer);
        brakes.lamps[i] = &rectangle(lights, {x, -nose}, {lamp_width, lamp_depth},
                                     brake_lights::unlit, light_layer);
    }
}

engine::color body_colour(const engine::game_object& car) {
    const auto* paint = car.get<livery>();
    return paint != nullptr ? paint->colour() : engine::color::white();
}

// Does not colour the shape; it takes its fill at the next paint().
void livery::add(engine::shape& s, tone t) {
    shapes_.push_back({&s, t});
}

void livery::paint(engine::color c) {
    colour_ = c;
    // Each fill is worked out from c and not from the shape's present fill, so repeated painting
    // does not darken or bleach the car.
    for (auto& [s, t] : shapes_) {
        if (!s) {
            continue;
        }
        switch (t) {
        case tone::paint:
            s->fill = c;
            break;
        case tone::side:
            s->fill = shade(c, side_shade);
            break;
        case tone::crown:
            s->fill = towards_white(c, crown_lift);
            break;
        case tone::roof:
            s->fill = towards_white(c, roof_lift);
            break;
        case tone::stripe:
            s->fill = contrast(c);
            break;
        }
    }
}

void add_player_marker(engine::game_object& car, const car_spec& spec) {
    auto& marker = car.world().create("player marker", &car);
    const float radius = spec.size.y * marker_reach;
    auto& ring = add_shape(marker, engine::shape_kind::polyline, marker_colour, marker_layer);
    for (int i = 0; i < marker_ring_points; ++i) {
        // Forty points 9 degrees apart end at 351 degrees; closed joins the last to the first, so
        // the first point is not repeated.
        const float a = engine::two_pi * static_cast<float>(i) / marker_ring_points;
        ring.points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    ring.closed = true;
    ring.line_width = marker_line;
    // The nose points along +y, so the arrow does too. With a 3.1 m ring its base lies at 3.5 m
    // and its tip at 4.4 m, making it 0.9 m long and not the full arrow_length.
    const float tip = radius + arrow_length;
    polygon(marker,
            {{0, tip},
             {arrow_half_width, radius + marker_line},
             {-arrow_half_width, radius + marker_line}},
            marker_colour, marker_layer);
}

void brake_lights::late_update() {
    // A car that is only drawn has no controller, and its lamps keep the unlit colour they were
    // made with.
    const auto* c = get<vehicle_controller>();
    if (c == nullptr) {
        return;
    }
    // Either source is enough, and the slightest brake lights the lamps fully.
    const bool braking = std::max(c->inputs().brake, c->brake_input()) > 0;
    for (const auto& lamp : lamps) {
        if (lamp) {
            lamp->fill = braking ? lit : unlit;
        }
    }
}

} // namespace vehicle
