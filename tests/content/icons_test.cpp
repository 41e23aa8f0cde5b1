/*
 * Draws the icon book's shapes into draw lists and judges them by their vertices, without a
 * screen. add_icons fills a picture_book, a brush carries a pointer to that book, and draw_icon
 * looks the name up through the brush and answers whether it drew. The book therefore has to
 * outlive the brushes made from it.
 */
#include "content/art/icons.hpp"
#include "engine/picture_book.hpp"
#include "engine/render/draw_icon.hpp"
#include "engine/render/touch_controls.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(GameIcons, EachDrawsInsideItsRectangleAndNamesIgnoreLetterCase) {
    engine::picture_book book;
    content::add_icons(book);
    const std::vector<std::string> expected{
        "arrow_down", "arrow_left", "arrow_right", "arrow_up", "car",   "check", "circle",  "coin",
        "cross",      "flag",       "handbrake",   "lock",     "pause", "play",  "rounded", "star"};
    // The names come back in alphabetical order, so the expected list must be kept sorted when an
    // icon is added.
    EXPECT_EQ(book.names(), expected);
    const engine::rect box{100, 200, 300, 150};
    for (const std::string& name : book.names()) {
        // A new list for each icon, so that the vertices checked are its own.
        engine::render::draw_list list;
        engine::render::brush b(list, {.pictures = &book});
        ASSERT_TRUE(engine::render::draw_icon(b, name, box, engine::color::white())) << name;
        ASSERT_FALSE(list.vertices().empty()) << name;
        for (const auto& v : list.vertices()) {
            // One unit of slack on each side: with this box x may run from 99 to 401 and y from
            // 199 to 351.
            EXPECT_TRUE(v.position.x >= box.x - 1 && v.position.x <= box.x + box.width + 1 &&
                        v.position.y >= box.y - 1 && v.position.y <= box.y + box.height + 1)
                << name << " reaches " << v.position.x << "," << v.position.y;
        }
    }
    engine::render::draw_list list;
    engine::render::brush b(list, {.pictures = &book});
    EXPECT_TRUE(engine::render::draw_icon(b, "STAR", box, engine::color::white()));
    EXPECT_TRUE(engine::render::draw_icon(b, "Arrow_Up", box, engine::color::white()));
    EXPECT_FALSE(engine::render::draw_icon(b, "level_card_3", box, engine::color::white()));
    // Without a book even a known name cannot be drawn, and draw_icon says so by returning false.
    engine::render::brush bookless(list, {});
    EXPECT_FALSE(engine::render::draw_icon(bookless, "star", box, engine::color::white()));
}

// Every driving pad wears a picture of the book, and the handbrake's is not the pause button's
// two bars.
TEST(GameIcons, EachTouchPadHasItsOwnPicture) {
    engine::picture_book book;
    content::add_icons(book);
    const std::vector<std::string> names = book.names();
    for (const auto& place : engine::render::touch_pads()) {
        const std::string picture = engine::render::pad_picture(place.pad);
        EXPECT_NE(std::find(names.begin(), names.end(), picture), names.end()) << picture;
    }
    EXPECT_NE(std::string(engine::render::pad_picture(engine::render::touch_pad::handbrake)),
              "pause");
}

// Panels stretch over their rectangle; icons keep their shape, centred in it.
TEST(GameIcons, OnlyThePanelFillsAWideRectangle) {
    engine::picture_book book;
    content::add_icons(book);
    const engine::rect wide{0, 0, 400, 100};
    for (const char* name : {"rounded", "circle"}) {
        engine::render::draw_list list;
        engine::render::brush b(list, {.pictures = &book});
        ASSERT_TRUE(engine::render::draw_icon(b, name, wide, engine::color::white()));
        // Starting each bound at the opposite edge lets the vertices pull both into place.
        float left = wide.width;
        float right = 0;
        for (const auto& v : list.vertices()) {
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
        }
        const bool fills = std::string(name) == "rounded";
        // The circle takes the height, 100, as its width and runs from 150 to 250; the panel runs
        // from 0 to 400. Both are centred on 200.
        EXPECT_NEAR(right - left, fills ? 400.0f : 100.0f, 1.0f) << name;
        EXPECT_NEAR((left + right) / 2, 200.0f, 1.0f) << name;
    }
}

} // namespace
