#include "content/art/app_icon.hpp"

#include <gtest/gtest.h>

namespace {

TEST(AppIcon, EverySizeIsARoundedTileWithTheCarOnIt) {
    for (const int size : {64, 128, 256}) {
        const engine::rgba_image icon = content::draw_app_icon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        // The rounded corners leave the very corner clear; the middle of each edge is tile.
        EXPECT_EQ(icon.at(0, 0).a, 0) << size;
        EXPECT_EQ(icon.at(size - 1, size - 1).a, 0) << size;
        EXPECT_EQ(icon.at(size / 2, 0).a, 1) << size;
        EXPECT_EQ(icon.at(0, size / 2).a, 1) << size;
        int body = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                body += icon.at(x, y) == engine::color::from_bytes(255, 196, 40) ? 1 : 0;
            }
        }
        // The car covers a few hundredths of the tile at every size.
        EXPECT_GT(body, size * size / 50) << size;
    }
}

} // namespace
