/*
 * Turns a track's computed geometry into world objects: scenery that is drawn, walls that are also
 * solid, and trigger zones for checkpoints and flags. build_track_world makes one root object and
 * passes it to a builder for each part, so what is made here hangs below that root. Overlapping
 * parts are ranked by the draw_layer numbers, not by the order of building. Zones, finish, flags
 * and start points come back from their builders and are gathered by address in track_objects; the
 * surface, kerbs and walls are not handed out.
 */
#include "content/tracks/track_world.hpp"

#include "engine/drawing.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/world.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace content {

namespace {

// Everything drawn of a track, bottom to top.
enum draw_layer : int {
    ground_layer = -100,
    verge_layer = -90,
    asphalt_layer = -80,
    kerb_layer = -70,
    line_layer = -60,
    wall_layer = -50,
    // This value is also the cut-off in add_shape: shapes on a lower layer are marked as still.
    flag_layer = -40
};

constexpr float ground_margin_m = 300;
constexpr float verge_extra_m = 6;
// How far the verge reaches under the asphalt's edge, so no gap opens between them.
constexpr float verge_under_asphalt_m = 0.5f;
// Only the drawn line has this thickness; the wall's collider is built from the bare points.
constexpr float wall_thickness_m = 0.8f;
constexpr float kerb_width_m = 1.2f;
constexpr float kerb_stripe_m = 3;
// Bends tighter than this radius get kerbs on their edges.
constexpr double kerb_curvature = 1.0 / 80.0;
constexpr float finish_square_m = 1.0f;
// A flag stands out at the main camera's scale even in a small window: about 20 pixels of
// cloth in an 800x450 one.
constexpr float flag_pole_radius_m = 0.45f;
constexpr float flag_cloth_m = 2.6f;
constexpr float flag_rim_m = 0.25f;
constexpr float flag_halo_m = 2.2f;
constexpr engine::color flag_cloth{1, 0.84f, 0, 1};
constexpr engine::color flag_rim{0.25f, 0.15f, 0, 1};
constexpr engine::color flag_halo{1, 0.9f, 0.3f, 0.3f};
constexpr engine::color flag_pole{0.15f, 0.15f, 0.15f, 1};

// Replaces the colour's own alpha, so a theme colour comes out opaque unless the caller asks
// otherwise, as the verge does with 0.25.
engine::color to_color(engine::color c, float alpha = 1) {
    return {c.r, c.g, c.b, alpha};
}

std::vector<engine::vec2> to_engine(const std::vector<geometry::vec2d>& points) {
    std::vector<engine::vec2> out;
    out.reserve(points.size());
    for (const geometry::vec2d& p : points) {
        // The qualifier is needed: inside the unnamed namespace a plain to_engine finds this
        // vector overload, and the search stops before the one for a single point.
        out.push_back(content::to_engine(p));
    }
    return out;
}

// The track's own shapes never move: the window keeps their picture. Flags are the exception
// (a picked flag hides).
engine::shape& add_shape(engine::game_object& obj, engine::shape_kind kind, engine::color fill,
                         int layer) {
    auto& s = obj.add<engine::shape>();
    s.kind = kind;
    s.fill = fill;
    s.layer = layer;
    s.still = layer < flag_layer;
    return s;
}

void build_surface(engine::world& w, engine::game_object& root, const track& t) {
    const track_theme& theme = t.data.theme;
    const track_geometry& g = t.geometry;
    float min_x = 1e9f, min_y = 1e9f, max_x = -1e9f, max_y = -1e9f;
    for (const auto* wall : {&g.left_wall, &g.right_wall}) {
        for (const geometry::vec2d& p : *wall) {
            const engine::vec2 q = p.as<float>();
            min_x = std::fmin(min_x, q.x);
            min_y = std::fmin(min_y, q.y);
            max_x = std::fmax(max_x, q.x);
            max_y = std::fmax(max_y, q.y);
        }
    }
    auto& ground = w.create("ground", &root);
    ground.set_position({(min_x + max_x) / 2, (min_y + max_y) / 2, 0});
    auto& grass =
        add_shape(ground, engine::shape_kind::rectangle, to_color(theme.ground), ground_layer);
    // Walls spanning x from -100 to 200 give a ground centred on x = 50 and 300 + 2 * 300 = 900 m
    // wide, so it reaches 300 m past them at each end.
    grass.size = {max_x - min_x + 2 * ground_margin_m, max_y - min_y + 2 * ground_margin_m};

    std::vector<engine::vec2> centre;
    for (const auto& s : g.line.samples()) {
        centre.push_back(content::to_engine(s.point));
    }
    const float width = static_cast<float>(2 * g.half_width);
    auto& surface = w.create("asphalt", &root);
    // The verge shows only beside the asphalt: a band along each edge, from a little under the
    // asphalt out to the verge's rim, not one wide band the asphalt then covers (the window would
    // blend every pixel under the road for nothing).
    constexpr float verge_band_m = verge_extra_m / 2 + verge_under_asphalt_m;
    // The offset is to the band's middle, not its edge. The band is 6 / 2 + 0.5 = 3.5 m wide, so
    // with a half width of 5 m its middle lies at 5 + 1.75 - 0.5 = 6.25 m and it runs from 4.5 m
    // to 8 m.
    const double band_middle =
        g.half_width + static_cast<double>(verge_band_m / 2 - verge_under_asphalt_m);
    for (const double side : {band_middle, -band_middle}) {
        auto& verge =
            add_shape(w.create(side > 0 ? "verge left" : "verge right", &surface),
                      engine::shape_kind::polyline, to_color(theme.line, 0.25f), verge_layer);
        for (const auto& sample : g.line.samples()) {
            verge.points.push_back(content::to_engine(g.line.offset_point_at(sample.s, side)));
        }
        verge.closed = true;
        verge.line_width = verge_band_m;
    }
    auto& asphalt =
        add_shape(surface, engine::shape_kind::polyline, to_color(theme.asphalt), asphalt_layer);
    asphalt.points = centre;
    asphalt.closed = true;
    asphalt.line_width = width;
}

// Red-and-white stripes along both edges of every tight bend, one polyline a stripe.
void build_kerbs(engine::world& w, engine::game_object& root, const track& t) {
    const track_geometry& g = t.geometry;
    const auto& samples = g.line.samples();
    auto& kerbs = w.create("kerbs", &root);
    // The kerb's middle sits half its width inside the road's edge: with a half width of 5 m it
    // runs at 4.4 m and covers 3.8 m to 5 m.
    const double edge = g.half_width - static_cast<double>(kerb_width_m) / 2;
    const engine::color colours[2] = {to_color(t.data.theme.kerb), engine::color::white()};
    std::vector<engine::vec2> left;
    std::vector<engine::vec2> right;
    int stripe = 0;
    double stripe_start = 0;
    // Draws the points collected on both sides as one stripe in the current colour, then empties
    // them. A lone point makes no line and is dropped. Moving on to the next colour is left to the
    // caller.
    auto flush = [&] {
        for (auto* side : {&left, &right}) {
            if (side->size() >= 2) {
                auto& piece =
                    add_shape(kerbs, engine::shape_kind::polyline, colours[stripe % 2], kerb_layer);
                piece.points = *side;
                piece.line_width = kerb_width_m;
            }
            side->clear();
        }
    };
    for (const auto& sample : samples) {
        // The absolute value treats bends to either side alike. The limit is 0.0125, so a 50 m
        // radius (0.02) gets kerbs and a 100 m one (0.01) does not.
        if (std::fabs(sample.curvature) < kerb_curvature) {
            // Ends the stripe here; otherwise the next bend's points would join it in a line along
            // the straight.
            flush();
            continue;
        }
        const geometry::vec2d l = g.line.offset_point_at(sample.s, edge);
        const geometry::vec2d r = g.line.offset_point_at(sample.s, -edge);
        left.push_back(content::to_engine(l));
        right.push_back(content::to_engine(r));
        // A straight does not reset stripe_start. When a bend begins 3 m or more past it, the
        // first sample lands here at once: the flush finds one point and draws nothing, the colour
        // flips, and a stripe starts from that sample. In a bend sampled every metre, a stripe
        // begun at 100 m is cut at 103 m.
        if (sample.s - stripe_start >= static_cast<double>(kerb_stripe_m)) {
            flush();
            ++stripe;
            stripe_start = sample.s;
            // The next stripe starts where this one ended, so the kerb has no gaps.
            left.push_back(content::to_engine(l));
            right.push_back(content::to_engine(r));
        }
    }
    // Draws the stripe still open when the samples run out inside a bend.
    flush();
}

void build_walls(engine::world& w, engine::game_object& root, const track& t) {
    const engine::color wall_colour = to_color(t.data.theme.wall);
    int n = 0;
    for (const auto* wall : {&t.geometry.left_wall, &t.geometry.right_wall}) {
        auto& obj = w.create(n++ == 0 ? "wall left" : "wall right", &root);
        const auto points = to_engine(*wall);
        obj.add<engine::chain_collider>(points, true);
        auto& drawn = add_shape(obj, engine::shape_kind::polyline, wall_colour, wall_layer);
        drawn.points = points;
        drawn.closed = true;
        drawn.line_width = wall_thickness_m;
    }
}

engine::game_object& zone(engine::world& w, engine::game_object& root, const std::string& name,
                          const std::string& tag, const oriented_box& box) {
    auto& obj = w.create(name, &root);
    obj.set_tag(tag);
    obj.set_position({static_cast<float>(box.centre.x), static_cast<float>(box.centre.y), 0});
    // The box's angle is used as it is; only start poses, which are given as headings, go through
    // rotation_for_heading.
    obj.set_rotation(static_cast<float>(box.angle_deg));
    auto& c = obj.add<engine::box_collider>(engine::vec2{
        static_cast<float>(2 * box.half_extents.x), static_cast<float>(2 * box.half_extents.y)});
    c.set_trigger(true);
    return obj;
}

// A chequered band across the start line; hidden until the lap's end is near.
engine::game_object& build_finish(engine::world& w, engine::game_object& root, const track& t) {
    const oriented_box& box = t.geometry.finish;
    auto& finish = w.create("finish", &root);
    finish.set_position({static_cast<float>(box.centre.x), static_cast<float>(box.centre.y), 0});
    finish.set_rotation(static_cast<float>(box.angle_deg));
    // The band is long in local y and two squares deep in local x. The cast drops a part square: a
    // half extent of 6.3 m gives 12.6, so 12 squares, with centres from -5.5 to 5.5 m.
    const int across =
        static_cast<int>(2 * box.half_extents.y / static_cast<double>(finish_square_m));
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < across; ++i) {
            auto& square = w.create("finish square", &finish);
            square.set_local_position(
                {(static_cast<float>(row) - 0.5f) * finish_square_m,
                 (static_cast<float>(i) - static_cast<float>(across) / 2 + 0.5f) * finish_square_m,
                 0});
            const bool dark = (row + i) % 2 == 0;
            auto& s = add_shape(square, engine::shape_kind::rectangle,
                                dark ? engine::color::black() : engine::color::white(), line_layer);
            s.size = {finish_square_m, finish_square_m};
        }
    }
    return finish;
}

engine::game_object& build_flag(engine::world& w, engine::game_object& root, const flag_spot& f,
                                int number) {
    auto& flag = w.create("flag " + std::to_string(number), &root);
    flag.set_tag("flag");
    flag.set_position({static_cast<float>(f.position.x), static_cast<float>(f.position.y), 0});
    auto& zone_collider =
        flag.add<engine::circle_collider>(static_cast<float>(flag_pickup_radius_m));
    zone_collider.set_trigger(true);
    // The halo, rim, cloth and pole share one layer, so the layer number does not rank them. Keep
    // the order in which they are added.
    add_shape(flag, engine::shape_kind::circle, flag_halo, flag_layer).radius = flag_halo_m;
    // Makes a triangle pointing along +x, with its corner at the flag's position when grow is 0.
    // Growing by 0.25 moves the tip from 2.6 to 3.1, twice the amount, because a narrow tip needs
    // more length to show a rim as the other corners do.
    const auto pennant = [](float grow) {
        return std::vector<engine::vec2>{{-grow, -grow},
                                         {flag_cloth_m + 2 * grow, flag_cloth_m / 3},
                                         {-grow, flag_cloth_m * 2 / 3 + grow}};
    };
    add_shape(flag, engine::shape_kind::polygon, flag_rim, flag_layer).points = pennant(flag_rim_m);
    add_shape(flag, engine::shape_kind::polygon, flag_cloth, flag_layer).points = pennant(0);
    add_shape(flag, engine::shape_kind::circle, flag_pole, flag_layer).radius = flag_pole_radius_m;
    return flag;
}

engine::game_object& start_point(engine::world& w, engine::game_object& root,
                                 const std::string& name, const start_pose& pose) {
    auto& obj = w.create(name, &root);
    obj.set_position({static_cast<float>(pose.position.x), static_cast<float>(pose.position.y), 0});
    obj.set_rotation(rotation_for_heading(pose.heading_deg));
    return obj;
}

} // namespace

engine::vec2 to_engine(geometry::vec2d p) {
    return p.as<float>();
}

float rotation_for_heading(double heading_deg) {
    // Objects face their local +y; a heading of 90 degrees (up) needs no turn.
    constexpr double forward_heading = 90;
    // A heading of 0 gives -90 and one of 180 gives 90; the result is not wrapped into a range.
    return static_cast<float>(heading_deg - forward_heading);
}

track_objects build_track_world(engine::world& w, const track& t) {
    auto& root = w.create("track");
    track_objects out;
    build_surface(w, root, t);
    build_kerbs(w, root, t);
    build_walls(w, root, t);
    // The list keeps the geometry's order, while each zone's name comes from the gate's own
    // number.
    for (const checkpoint_gate& gate : t.geometry.checkpoints) {
        out.checkpoints.push_back(
            &zone(w, root, std::to_string(gate.number), "LapCollider", gate.box));
    }
    out.finish = &build_finish(w, root, t);
    int number = 0;
    for (const flag_spot& f : t.geometry.flags) {
        out.flags.push_back(&build_flag(w, root, f, ++number));
    }
    out.player_start = &start_point(w, root, "instantiate_point", t.geometry.player_start);
    // Without an opponent start the pointer keeps its null default, so users of the result must
    // test it.
    if (t.geometry.opponent_start) {
        out.opponent_start =
            &start_point(w, root, "instantiateOpp_point", *t.geometry.opponent_start);
    }
    return out;
}

} // namespace content
