/*
 * Checks the lookup of pictures by name, and the image component that remembers what it found.
 * Line pictures of different widths serve as markers: the width read back tells which entry, and
 * which book, an answer came from. The second test keeps one image and changes its sprite, the
 * book's content and the book in turn, asking again after each change.
 */
#include "engine/game_object.hpp"
#include "engine/picture_book.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <variant>

namespace {

engine::picture lines(float width) {
    engine::line_picture p;
    p.width = width;
    return {p};
}

// Gives -1 for a missing picture, a width no test uses, so a failed lookup shows as a plain
// mismatch and not as a crash. std::get throws if the picture is not a line picture.
float width_of(const engine::picture* p) {
    return p == nullptr ? -1.0f : std::get<engine::line_picture>(p->look).width;
}

TEST(PictureBook, NamesIgnoreLetterCaseAndALaterPictureReplaces) {
    engine::picture_book book;
    book.add("track:Level0", lines(0.1f));
    book.add("Dot", {engine::icon{}});
    EXPECT_EQ(width_of(book.find("track:level0")), 0.1f);
    EXPECT_EQ(width_of(book.find("TRACK:LEVEL0")), 0.1f);
    EXPECT_EQ(book.find("track:Level1"), nullptr);
    EXPECT_EQ(book.find(""), nullptr);
    EXPECT_NE(book.find_icon("dot"), nullptr);
    EXPECT_EQ(book.find_icon("track:Level0"), nullptr) << "a line picture is no icon";
    const auto before = book.version();
    book.add("TRACK:level0", lines(0.2f));
    // Replacing an entry has to raise the version too, or whoever remembers an earlier lookup
    // would go on using the old picture.
    EXPECT_GT(book.version(), before);
    EXPECT_EQ(width_of(book.find("track:Level0")), 0.2f);
    // "Dot" comes first although it was added second, so the names do not come in the order of
    // adding. Replacing under another spelling adds no third name.
    EXPECT_EQ(book.names(), (std::vector<std::string>{"Dot", "track:Level0"}))
        << "the first spelling stays";
}

// An image looks its sprite up once, and again only when the sprite or the book changes; a book
// that is gone is never read through.
TEST(PictureBook, AnImageFindsItsSpriteAgainOnlyWhenTheSpriteOrTheBookChanges) {
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    auto& book = w.create("Pictures").add<engine::picture_book>();
    auto& pic = w.create("Card").add<engine::image>(engine::color::white(), "map");
    // This miss may be remembered as well, so adding the picture afterwards must make the image
    // look again.
    EXPECT_EQ(pic.picture_in(book), nullptr) << "not in the book yet";
    book.add("map", lines(0.1f));
    const engine::picture* found = pic.picture_in(book);
    EXPECT_EQ(width_of(found), 0.1f) << "found once the book has it";
    EXPECT_EQ(pic.picture_in(book), found);
    pic.set_sprite("other");
    EXPECT_EQ(pic.picture_in(book), nullptr);
    pic.set_sprite("MAP");
    EXPECT_EQ(pic.picture_in(book), found);
    pic.set_sprite("");
    EXPECT_EQ(pic.picture_in(book), nullptr);
    EXPECT_EQ(pic.sprite(), "");

    pic.set_sprite("map");
    engine::picture_book other;
    other.add("map", lines(0.3f));
    // Each book has had one picture added, so versions counted per book could be equal; the image
    // must also notice that it was handed a different book.
    EXPECT_EQ(width_of(pic.picture_in(other)), 0.3f) << "another book is looked in afresh";
    EXPECT_EQ(width_of(pic.picture_in(book)), 0.1f);
}

} // namespace
