/*
 * Paints shapes, trails and smoke into a brush, lowest layer first. Each frame, advance updates
 * the marks, then paint picks a camera, gathers what the quality level admits, sorts it and hands
 * each item to its own paint method. A leading run of still shapes may be replaced by a ground
 * layer, painted through the same paint_shape. The paint methods share scratch_, simplified_ and
 * kept_ as working buffers, so nothing in them outlasts a call.
 */
#include "engine/render/world_painter.hpp"

#include "engine/render/draw_list.hpp"
#include "engine/render/simplify.hpp"
#include "engine/render/triangulate.hpp"
#include "engine/world.hpp"

#include <algorithm>
#include <cstddef>

namespace engine::render {

namespace {

// Smoke grows to this many times its first size over its life.
constexpr float puff_growth = 3.5f;
// Forget triangulations of destroyed shapes once the cache holds this many.
constexpr std::size_t triangle_cache_sweep = 512;

// Exactly one of the three pointers is set, and the paint loop chooses the method by it.
struct drawable {
    int layer;
    std::size_t order;
    const shape* as_shape = nullptr;
    const trail* as_trail = nullptr;
    const particle_emitter* as_emitter = nullptr;
};

} // namespace

// Cameras with a half_height of zero or less are passed over because world_view divides by it.
// Between equal depths the first one found stays.
const camera* world_painter::rendering_camera(const world& w) {
    const camera* best = nullptr;
    for (const camera* c : w.find_components<camera>()) {
        if (c->half_height > 0 && (best == nullptr || c->depth > best->depth)) {
            best = c;
        }
    }
    return best;
}

const std::vector<int>& world_painter::triangles_of(const shape& s) {
    // Sweeping before the lookup keeps the reference returned below valid. Entries of living
    // shapes stay, so the cache can hold more than the limit.
    if (triangles_.size() > triangle_cache_sweep) {
        std::erase_if(triangles_, [](const auto& e) { return !e.second.owner; });
    }
    cached_triangles& c = triangles_[&s];
    // A new shape can reuse the address of a destroyed one, so the handle confirms the owner, and
    // the copied points reveal an edited outline.
    if (c.owner.get() != &s || c.points != s.points) {
        c.owner = handle<const shape>(&s);
        c.points = s.points;
        c.triangles = triangulate(s.points);
    }
    return c.triangles;
}

void world_painter::paint_shape(const shape& s, const world_view& view, brush& b) {
    const vec3 at = s.object().position();
    const float turn = s.object().rotation();
    const auto place = [&](vec2 local) { return view.to_layout(at.xy() + rotate(local, turn)); };
    switch (s.kind) {
    case shape_kind::circle:
        b.fill_circle(view.to_layout(at.xy()), s.radius * view.scale(), s.fill);
        return;
    case shape_kind::rectangle: {
        const vec2 h = s.size * 0.5f;
        scratch_ = {place({-h.x, -h.y}), place({h.x, -h.y}), place({h.x, h.y}), place({-h.x, h.y})};
        b.fill_polygon(scratch_, {0, 1, 2, 0, 2, 3}, s.fill);
        return;
    }
    case shape_kind::polygon:
    case shape_kind::polyline:
        break;
    }
    scratch_.resize(s.points.size());
    std::transform(s.points.begin(), s.points.end(), scratch_.begin(), place);
    if (s.kind == shape_kind::polygon) {
        b.fill_polygon(scratch_, triangles_of(s), s.fill);
    } else {
        // Simplified in layout units, so the tolerance stays the same number of pixels at any
        // zoom.
        simplify_polyline(scratch_, b.pixel() * unseen_detail_pixels, s.closed, simplified_);
        b.stroke(simplified_, s.line_width * view.scale(), s.closed, s.fill);
    }
}

bool world_painter::paint_as_background(const shape& s, const world_view& view, brush& b) {
    // A background lies beneath all vertices, so once something is drawn, a rectangle meant to
    // cover it would end up behind it. A translucent fill is refused because it must blend with
    // what is below.
    if (s.kind != shape_kind::rectangle || s.fill.a < 1 || !b.list().vertices().empty()) {
        return false;
    }
    const vec3 at = s.object().position();
    const float turn = s.object().rotation();
    const vec2 h = s.size * 0.5f;
    const vec2 corners[] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    vec2 quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i] = view.to_layout(at.xy() + rotate(corners[i], turn));
    }
    const vec2 canvas[] = {
        {0, 0}, {layout_width, 0}, {layout_width, layout_height}, {0, layout_height}};
    for (const vec2 p : canvas) {
        // A canvas corner is inside when it lies on the same side of all four edges; which side
        // depends on the winding and does not matter. A corner exactly on an edge gives 0 and
        // counts as uncovered, which also refuses a rectangle without area.
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
            const vec2 a = quad[i];
            const vec2 e = quad[(i + 1) % 4] - a;
            const float side = e.x * (p.y - a.y) - e.y * (p.x - a.x);
            const int this_sign = side > 0 ? 1 : (side < 0 ? -1 : 0);
            if (this_sign == 0 || (sign != 0 && this_sign != sign)) {
                return false;
            }
            sign = this_sign;
        }
    }
    b.list().set_background(s.fill);
    return true;
}

void world_painter::paint_trail(const trail& t, const world_view& view, brush& b, double now,
                                const quality_preset& preset) {
    const trail_marks* m = marks_.marks_of(t);
    if (m == nullptr || m->points.size() < 2) {
        return;
    }
    const float half = t.width * view.scale() / 2;
    std::size_t start = 0;
    const std::size_t n = m->points.size();
    // Runs one step past the last point to close the final strip. With five points and strip_start
    // on point 3, the strips are points 0 to 2 and 3 to 4; a strip of one point is skipped.
    for (std::size_t i = 1; i <= n; ++i) {
        if (i < n && !m->points[i].strip_start) {
            continue;
        }
        if (i - start >= 2) {
            scratch_.clear();
            for (std::size_t k = start; k < i; ++k) {
                scratch_.push_back(view.to_layout(m->points[k].position));
            }
            // Points a straight line through their neighbours would pass within sight of are
            // left out: the fade between the kept ones is near enough the same.
            simplified_indices(scratch_, b.pixel() * unseen_detail_pixels, false, kept_);
            simplified_.clear();
            for (const std::size_t k : kept_) {
                simplified_.push_back(scratch_[k]);
            }
            const std::vector<vec2> left = offset_line(simplified_, half, false);
            const std::vector<vec2> right = offset_line(simplified_, -half, false);
            // kept_ counts from the start of the strip, so start is added back to find the mark's
            // time. With trail_seconds at 4, a mark 1 second old keeps 0.75 of the tint's opacity.
            const auto faded = [&](std::size_t idx) {
                const double age = now - m->points[start + kept_[idx]].time;
                const float keep =
                    std::clamp(1.0f - static_cast<float>(age) / preset.trail_seconds, 0.0f, 1.0f);
                return color{t.tint.r, t.tint.g, t.tint.b, t.tint.a * keep};
            };
            for (std::size_t k = 0; k + 1 < simplified_.size(); ++k) {
                const color c0 = faded(k);
                const color c1 = faded(k + 1);
                b.quad({left[k], c0}, {left[k + 1], c1}, {right[k + 1], c1}, {right[k], c0});
            }
        }
        start = i;
    }
}

void world_painter::paint_smoke(const particle_emitter& e, const world_view& view, brush& b) {
    for (const puff& p : marks_.puffs_of(e)) {
        // Halfway through its life a puff has 1 + 2.5 * 0.5 = 2.25 times its first radius and half
        // its opacity.
        const float life = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float radius = p.start_radius * (1 + (puff_growth - 1) * life) * view.scale();
        b.soft_circle(view.to_layout(p.position), radius,
                      {p.tint.r, p.tint.g, p.tint.b, p.tint.a * (1 - life)});
    }
}

void world_painter::advance(world& w, const quality_preset& preset) {
    marks_.update(w.find_components<trail>(), w.find_components<particle_emitter>(), w.time(),
                  w.delta_time(), preset, w.platform().quality_level());
}

bool world_painter::paint(world& w, brush& b, const quality_preset& preset) {
    const int quality = w.platform().quality_level();
    const std::vector<trail*> trails = w.find_components<trail>();
    const std::vector<particle_emitter*> emitters = w.find_components<particle_emitter>();

    const camera* cam = rendering_camera(w);
    if (cam == nullptr) {
        return false;
    }
    const world_view view(*cam);
    std::vector<drawable> order;
    std::size_t n = 0;
    for (const shape* s : w.find_components<shape>()) {
        if (quality >= s->min_quality) {
            order.push_back({s->layer, n++, s});
        }
    }
    for (const trail* t : trails) {
        if (quality >= t->min_quality) {
            order.push_back({t->layer, n++, nullptr, t});
        }
    }
    for (const particle_emitter* e : emitters) {
        if (quality >= e->min_quality) {
            order.push_back({e->layer, n++, nullptr, nullptr, e});
        }
    }
    // Being stable, the sort keeps the gathering order inside a layer: shapes, then trails, then
    // smoke on top.
    std::stable_sort(order.begin(), order.end(),
                     [](const drawable& a, const drawable& b2) { return a.layer < b2.layer; });
    // The still shapes under everything else may come as one kept ground layer.
    still_shapes_.clear();
    for (const drawable& d : order) {
        // A still shape above a moving item must be drawn over it, so the run ends at the first
        // item that is not still.
        if (d.as_shape == nullptr || !d.as_shape->still) {
            break;
        }
        still_shapes_.push_back(d.as_shape);
    }
    std::size_t first = 0;
    if (const auto g = ground_.update(still_shapes_, *cam, b.settings(), b.list().background(),
                                      [this](const shape& s, const world_view& v, brush& into) {
                                          paint_shape(s, v, into);
                                      })) {
        b.list().set_ground(*g);
        first = still_shapes_.size();
    }
    for (std::size_t i = first; i < order.size(); ++i) {
        const drawable& d = order[i];
        if (d.as_shape != nullptr) {
            if (!paint_as_background(*d.as_shape, view, b)) {
                paint_shape(*d.as_shape, view, b);
            }
        } else if (d.as_trail != nullptr) {
            paint_trail(*d.as_trail, view, b, w.time(), preset);
        } else {
            paint_smoke(*d.as_emitter, view, b);
        }
    }
    return true;
}

} // namespace engine::render
