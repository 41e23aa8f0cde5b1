#pragma once

#include "geometry/vec2.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace content {

struct rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend constexpr bool operator==(rgba, rgba) = default;
};

// An RGBA picture, 4 bytes per pixel, rows from the top; ready for a PNG writer.
class image {
public:
    image(int width, int height, rgba fill);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    rgba at(int x, int y) const;
    // Mixes `colour` into the pixel by `coverage` (0..1) times the colour's own opacity;
    // pixels outside the picture are ignored.
    void blend(int x, int y, rgba colour, double coverage = 1.0);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// Primitives in pixel coordinates (x right, y down; pixel (i, j) covers [i, i+1) x [j, j+1)).
// A convex polygon, either winding; pixels whose centre lies inside are painted.
void fill_convex(image& picture, std::span<const geometry::vec2d> corners, rgba colour);
// A line `thickness` pixels wide with soft edges.
void draw_line(image& picture, geometry::vec2d a, geometry::vec2d b, double thickness, rgba colour);
void fill_disc(image& picture, geometry::vec2d centre, double radius, rgba colour);

} // namespace content
