#pragma once

#include "engine/render/brush.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/world_view.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace engine {
class camera;
class shape;
} // namespace engine

namespace engine::render {

// The still shapes under a frame, drawn once in ground space and kept while nothing that shapes
// their picture changes: which shapes they are, where they lie and how they look, the camera's
// turn and zoom, and how finely the brush draws. When any of that differs from the frame before,
// the shapes are painted as usual instead: a camera that keeps turning never pays for drawings
// it would throw away.
class still_ground {
public:
    using shape_painter = std::function<void(const shape&, const world_view&, brush&)>;

    // The ground layer of this frame, or none when the shapes are to be painted as usual.
    std::optional<ground_layer> update(std::span<const shape* const> shapes, const camera& cam,
                                       const brush_settings& settings, color background,
                                       const shape_painter& paint);

private:
    struct inputs {
        std::uint64_t signature = 0;
        float rotation = 0;
        float half_height = 0;
        friend bool operator==(const inputs&, const inputs&) = default;
    };
    static inputs inputs_of(std::span<const shape* const> shapes, const camera& cam,
                            const brush_settings& settings, color background);

    std::optional<inputs> previous_;
    std::optional<inputs> drawn_;
    draw_list triangles_;
};

} // namespace engine::render
