/*
 * Holds a picture as one run of bytes, row after row, and saves it as PNG. Reading and blending
 * both find a pixel through index, and colours are turned into bytes on the way in, so blending
 * works on rounded values.
 */
#include "engine/rgba_image.hpp"

#include <algorithm>
#include <cmath>
#include <stb_image_write.h>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr double byte_max = color::byte_max;

} // namespace

rgba_image::rgba_image(int width, int height, color fill) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("image size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is not positive");
    }
    bytes_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels);
    const std::uint8_t fill_bytes[channels] = {to_byte(fill.r), to_byte(fill.g), to_byte(fill.b),
                                               to_byte(fill.a)};
    for (std::size_t i = 0; i < bytes_.size(); i += channels) {
        std::copy(std::begin(fill_bytes), std::end(fill_bytes),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Widened before multiplying so a large picture cannot overflow int. In a picture 10 wide, pixel
// (3, 2) starts at (2 * 10 + 3) * 4 = 92. The caller keeps x and y inside the picture.
std::size_t rgba_image::index(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           channels;
}

color rgba_image::at(int x, int y) const {
    const std::size_t i = index(x, y);
    return color::from_bytes(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]);
}

void rgba_image::blend(int x, int y, color over, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const double k = std::clamp(coverage, 0.0, 1.0) * to_byte(over.a) / byte_max;
    const std::size_t i = index(x, y);
    // The result lies between the two bytes, so it fits a byte after rounding: 100 under 200 with
    // k = 0.5 gives 150.
    const auto mix = [k](std::uint8_t under, std::uint8_t on_top) {
        return static_cast<std::uint8_t>(std::lround(under + (on_top - under) * k));
    };
    bytes_[i] = mix(bytes_[i], to_byte(over.r));
    bytes_[i + 1] = mix(bytes_[i + 1], to_byte(over.g));
    bytes_[i + 2] = mix(bytes_[i + 2], to_byte(over.b));
    // Opacity moves towards full by the same k, so an opaque pixel stays opaque and a clear one
    // gains opacity.
    bytes_[i + 3] = mix(bytes_[i + 3], static_cast<std::uint8_t>(byte_max));
}

void write_png(const std::filesystem::path& file, const rgba_image& picture) {
    // The last argument is the length of a row in bytes; rows follow each other without padding.
    if (stbi_write_png(file.c_str(), picture.width(), picture.height(), rgba_image::channels,
                       picture.bytes().data(), picture.width() * rgba_image::channels) == 0) {
        throw std::runtime_error("cannot write the picture " + file.string());
    }
}

} // namespace engine
