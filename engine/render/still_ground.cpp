/*
 * Serves still shapes from triangles kept between frames. update reduces all that affects the
 * picture to a small inputs value and compares it with the last frame's; after one match it paints
 * the shapes into its own draw list, and while the inputs hold it hands out those same vertices.
 * The drawing is made from a view centred on the world's origin, so camera movement costs only a
 * new offset.
 */
#include "engine/render/still_ground.hpp"

#include "engine/bit_cast.hpp"
#include "engine/camera.hpp"
#include "engine/drawing.hpp"
#include "engine/game_object.hpp"

namespace engine::render {

namespace {

// FNV-1a over the values that decide a picture.
class fingerprint {
public:
    // Takes the bytes lowest first by shifting, so the machine's byte order has no effect. The
    // product wraps around, as unsigned arithmetic allows.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ = (hash_ ^ ((v >> (8 * i)) & 0xff)) * prime;
        }
    }
    // Hashes the bit pattern, not the value: 0 and -0 count as different, which costs no more than
    // a redraw.
    void add(float v) { add(std::uint64_t{bit_cast<std::uint32_t>(v)}); }
    void add(vec2 v) {
        add(v.x);
        add(v.y);
    }
    void add(color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t offset_basis = 14695981039346656037ull;
    static constexpr std::uint64_t prime = 1099511628211ull;
    std::uint64_t hash_ = offset_basis;
};

} // namespace

// The camera's position is left out on purpose of reuse: a pan must not count as a change.
// Rotation and half height stay outside the hash because update needs them to build its view.
still_ground::inputs still_ground::inputs_of(std::span<const shape* const> shapes,
                                             const camera& cam, const brush_settings& settings,
                                             color background) {
    fingerprint f;
    f.add(settings.feather);
    f.add(settings.pixel);
    f.add(static_cast<std::uint64_t>(settings.max_circle_segments));
    f.add(background);
    for (const shape* s : shapes) {
        // The address stands for which shape it is. Since the hash depends on order, the same
        // shapes in another order also count as a change.
        f.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(s)));
        f.add(s->object().position().xy());
        f.add(s->object().rotation());
        f.add(static_cast<std::uint64_t>(s->kind));
        f.add(s->size);
        f.add(s->radius);
        f.add(s->line_width);
        f.add(static_cast<std::uint64_t>(s->closed));
        f.add(s->fill);
        // The count goes in ahead of the points, marking where one shape's list ends and the next
        // shape begins.
        f.add(static_cast<std::uint64_t>(s->points.size()));
        for (const vec2 p : s->points) {
            f.add(p);
        }
    }
    return {f.value(), cam.object().rotation(), cam.half_height};
}

std::optional<ground_layer> still_ground::update(std::span<const shape* const> shapes,
                                                 const camera& cam, const brush_settings& settings,
                                                 color background, const shape_painter& paint) {
    // Forgetting the last frame makes returning shapes wait one frame again. drawn_ is kept, so if
    // they return unchanged the old triangles still serve.
    if (shapes.empty()) {
        previous_.reset();
        return std::nullopt;
    }
    const inputs now = inputs_of(shapes, cam, settings, background);
    // An empty previous_ also differs from now. With steady inputs, the first frame returns none,
    // the second draws and returns the layer, and later ones only return it.
    if (previous_ != now) {
        previous_ = now;
        return std::nullopt;
    }
    const world_view ground_view({0, 0}, now.rotation, now.half_height);
    if (drawn_ != now) {
        triangles_.clear(background);
        brush_settings whole = settings;
        // Culling is off because a later pan shows ground outside the present frame without
        // painting it again.
        whole.cull = false;
        brush b(triangles_, whole);
        for (const shape* s : shapes) {
            paint(*s, ground_view, b);
        }
        drawn_ = now;
    }
    const world_view view(cam);
    // The version stays the same while the triangles are reused and follows the inputs when they
    // are redrawn.
    fingerprint version;
    version.add(now.signature);
    version.add(now.rotation);
    version.add(now.half_height);
    // Both views share turn and zoom, so one shift, measured at the world's origin, is right for
    // every point. The layer borrows the vertices, which a later update may rewrite.
    return ground_layer{&triangles_.vertices(), version.value(), background,
                        view.to_layout({0, 0}) - ground_view.to_layout({0, 0})};
}

} // namespace engine::render
