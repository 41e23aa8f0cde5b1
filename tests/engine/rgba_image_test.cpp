/*
 * Checks that float colours and byte pictures agree. Colours are built from bytes, blended into a
 * picture and compared through at() or the raw bytes() buffer, which holds four bytes per pixel,
 * row after row. The last test writes a picture as a PNG and reads it back with stb_image, so the
 * content of the file itself is compared.
 */
#include "engine/rgba_image.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdexcept>

namespace {

using engine::color;
using engine::rgba_image;

// Pictures hold bytes and colours floats: every byte must come back from its colour unchanged.
TEST(RgbaImage, EveryByteSurvivesTheTripThroughAColour) {
    for (int b = 0; b <= color::byte_max; ++b) {
        EXPECT_EQ(engine::to_byte(color::from_bytes(b, 0, 0).r), b);
    }
    // Values outside 0 to 1 are clamped, not wrapped round.
    EXPECT_EQ(engine::to_byte(-0.5f), 0);
    EXPECT_EQ(engine::to_byte(1.5f), 255);
    // 51 / 255 is 0.2, and an alpha left out means opaque.
    EXPECT_EQ(color::from_bytes(255, 0, 51), (color{1, 0, 0.2f, 1}));
}

TEST(RgbaImage, BlendsByCoverageTimesOpacityAndIgnoresPixelsOutside) {
    struct cas {
        const char* what;
        color over;
        double coverage;
        color expected;
    };
    // At half cover red is 200 * 0.5 + 0 * 0.5 = 100 and green 0 * 0.5 + 100 * 0.5 = 50. An alpha
    // of 128 is about 0.502, so red comes to 100.4 and rounds to the same 100.
    const color under = color::from_bytes(0, 100, 200, 255);
    const cas cases[] = {
        {"full cover", color::from_bytes(200, 0, 0), 1.0, color::from_bytes(200, 0, 0)},
        {"none", color::from_bytes(200, 0, 0), 0.0, under},
        {"half", color::from_bytes(200, 0, 0), 0.5, color::from_bytes(100, 50, 100)},
        {"half opaque", color::from_bytes(200, 0, 0, 128), 1.0, color::from_bytes(100, 50, 100)},
        {"coverage past 1", color::from_bytes(10, 20, 30), 3.0, color::from_bytes(10, 20, 30)},
        {"negative coverage", color::from_bytes(10, 20, 30), -1.0, under},
    };
    for (const cas& c : cases) {
        rgba_image picture(3, 2, under);
        picture.blend(1, 1, c.over, c.coverage);
        EXPECT_EQ(picture.at(1, 1), c.expected) << c.what;
        EXPECT_EQ(picture.at(0, 1), under) << c.what << ": a neighbour";
    }
    rgba_image picture(2, 2, under);
    const std::vector<std::uint8_t> before = picture.bytes();
    // One step past each edge. In a picture two wide an unchecked (2, 0) would land on pixel (0,
    // 1), so the whole buffer is compared.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        picture.blend(x, y, color::white());
    }
    EXPECT_EQ(picture.bytes(), before);
}

TEST(RgbaImage, RefusesASideThatIsNotPositive) {
    for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}}) {
        EXPECT_THROW(rgba_image(w, h), std::invalid_argument) << w << "x" << h;
    }
    EXPECT_EQ(rgba_image(2, 3, color::from_bytes(1, 2, 3, 4)).bytes(),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4,
                                         1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(RgbaImage, APngHoldsThePixelsAndAFailedWriteNamesTheFile) {
    rgba_image picture(3, 2);
    // The one changed pixel sits in the last corner, so swapped or flipped axes would show.
    picture.blend(2, 1, color::from_bytes(9, 8, 7));
    const auto file = test_support::scratch_dir() / "p.png";
    engine::write_png(file, picture);
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* read = stbi_load(file.c_str(), &w, &h, &channels, rgba_image::channels);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + picture.bytes().size()), picture.bytes());
    stbi_image_free(read);

    const auto nowhere = test_support::scratch_dir() / "missing" / "p.png";
    // The message is examined too, which EXPECT_THROW does not allow.
    try {
        engine::write_png(nowhere, picture);
        FAIL() << "wrote into a missing directory";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
    }
}

} // namespace
