#pragma once

#include "content/art/icons.hpp"
#include "engine/game_object.hpp"
#include "engine/picture_book.hpp"
#include "engine/world.hpp"

namespace test_support {

// A picture book with the game's icons, as a run's boot makes it, for worlds built by hand.
inline engine::picture_book& add_game_icons(engine::world& w) {
    auto& pictures = w.create("Pictures");
    pictures.keep_across_scene_loads();
    auto& book = pictures.add<engine::picture_book>();
    content::add_icons(book);
    return book;
}

} // namespace test_support
