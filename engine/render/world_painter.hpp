#pragma once

#include "engine/drawing.hpp"
#include "engine/handle.hpp"
#include "engine/render/brush.hpp"
#include "engine/render/marks.hpp"
#include "engine/render/still_ground.hpp"
#include "engine/render/world_view.hpp"

#include <unordered_map>
#include <vector>

namespace engine {
class world;
}

namespace engine::render {

// Draws the world through the rendering camera: shapes, skid marks and smoke by layer.
class world_painter {
public:
    // Lays new skid marks and smoke and ages the old: once every frame, drawn or not.
    void advance(world& w, const quality_preset& preset);
    // Draws; returns false when no camera is enabled.
    bool paint(world& w, brush& b, const quality_preset& preset);

    // The enabled camera with the highest depth, or none.
    static const camera* rendering_camera(const world& w);

private:
    struct cached_triangles {
        handle<const shape> owner;
        std::vector<vec2> points;
        std::vector<int> triangles;
    };
    const std::vector<int>& triangles_of(const shape& s);
    void paint_shape(const shape& s, const world_view& view, brush& b);
    // An opaque rectangle under everything that covers the whole canvas becomes the canvas's
    // background colour: one full-screen fill saved.
    bool paint_as_background(const shape& s, const world_view& view, brush& b);
    void paint_trail(const trail& t, const world_view& view, brush& b, double now,
                     const quality_preset& preset);
    void paint_smoke(const particle_emitter& e, const world_view& view, brush& b);

    marks marks_;
    still_ground ground_;
    std::vector<const shape*> still_shapes_;
    std::unordered_map<const shape*, cached_triangles> triangles_;
    std::vector<vec2> scratch_;
    std::vector<vec2> simplified_;
    std::vector<std::size_t> kept_;
};

} // namespace engine::render
