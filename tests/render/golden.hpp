#pragma once

// Golden pictures: frames drawn by the software renderer, compared with the committed PNGs in
// tests/fixtures/golden. VELMARO_UPDATE_GOLDEN=1 writes them anew instead (then look at them).

#include "engine/backend/sdl/software_frame.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <string>

namespace golden {

constexpr int golden_width = 480;
constexpr int golden_height = 270;
// A channel this far off counts as a different pixel; a few of those are allowed (font
// hinting or rounding differences between library builds), a changed picture is not.
constexpr int channel_tolerance = 24;
constexpr double max_differing_share = 0.004;

inline std::filesystem::path golden_dir() {
    return std::filesystem::path(VELMARO_TEST_FIXTURES) / "golden";
}

// Compares with the committed picture; VELMARO_UPDATE_GOLDEN=1 writes it instead. A mismatch
// leaves the picture drawn beside the test's temporary files for a look.
inline void expect_matches_golden(const engine::rgba_image& p, const std::string& name) {
    const auto file = golden_dir() / (name + ".png");
    if (std::getenv("VELMARO_UPDATE_GOLDEN") != nullptr) {
        engine::write_png(file, p);
        return;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* golden = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(golden, nullptr) << "missing golden picture " << file;
    const auto drawn = std::filesystem::path(::testing::TempDir()) / (name + ".drawn.png");
    if (w != p.width() || h != p.height()) {
        stbi_image_free(golden);
        engine::write_png(drawn, p);
        FAIL() << file << " is " << w << "x" << h << ", the frame " << p.width() << "x"
               << p.height();
    }
    std::size_t differing = 0;
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(int{golden[i * 4 + c]} - int{p.bytes()[i * 4 + c]}) > channel_tolerance) {
                ++differing;
                break;
            }
        }
    }
    stbi_image_free(golden);
    const double share = static_cast<double>(differing) / static_cast<double>(pixels);
    if (share > max_differing_share) {
        engine::write_png(drawn, p);
    }
    EXPECT_LE(share, max_differing_share)
        << differing << " pixels differ from " << file << "; drawn: " << drawn;
}

} // namespace golden
