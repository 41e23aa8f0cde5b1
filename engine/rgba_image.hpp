#pragma once

#include "engine/math.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// An RGBA picture, 4 bytes a pixel, rows from the top: a frame read back from the renderer, a
// picture the game draws itself (track maps, traces, its icon), what a PNG file holds.
class rgba_image {
public:
    static constexpr int channels = 4;

    rgba_image() = default;
    // Throws std::invalid_argument naming the size when a side is not positive.
    rgba_image(int width, int height, color fill = color::clear());

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    color at(int x, int y) const;
    // Mixes `over` into the pixel by `coverage` (0..1) times its own opacity; pixels outside the
    // picture are ignored.
    void blend(int x, int y, color over, double coverage = 1.0);

private:
    std::size_t index(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// Writes the picture as a PNG file; throws std::runtime_error naming the file when it cannot.
void write_png(const std::filesystem::path& file, const rgba_image& picture);

} // namespace engine
