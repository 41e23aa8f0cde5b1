/*
 * Checks how a picture book stores and finds pictures by name, how it puts off making some of
 * them, and how an image remembers what it found. Line pictures of different widths stand in for
 * real artwork, so a width tells which picture a lookup returned. A book can be used on its own,
 * but its frame-by-frame making needs it to be a component in a world whose frames are run.
 */
#include "engine/game_object.hpp"
#include "engine/picture_book.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <variant>

namespace {

engine::picture lines(float width) {
    engine::line_picture p;
    p.width = width;
    return {p};
}

// A missing picture gives -1, which matches no width used here, so a failed lookup shows up as a
// failed comparison instead of a null dereference. A picture of another kind makes std::get throw.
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
    // Differs from the first name in letter case alone, so it must replace that entry, not add a
    // second. The version has to rise so that holders of an earlier lookup know to look again.
    book.add("TRACK:level0", lines(0.2f));
    EXPECT_GT(book.version(), before);
    EXPECT_EQ(width_of(book.find("track:Level0")), 0.2f);
    // "Dot" was added second but is listed first: the names come back sorted, not in order of
    // adding.
    EXPECT_EQ(book.names(), (std::vector<std::string>{"Dot", "track:Level0"}))
        << "the first spelling stays";
}

// A picture made later is made once: on its first lookup, or by the book a frame at a time from
// the second frame on, never in the first.
TEST(PictureBook, APictureMadeLaterIsMadeOnceOnItsFirstLookOrAfterTheFirstFrame) {
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    auto& book = w.create("Pictures").add<engine::picture_book>();
    std::map<std::string, int> makes;
    const auto maker = [&makes](std::string name, float width) {
        // The name and width are copied because the maker runs long after this call has returned.
        // The counter is held by reference, so makes must still exist whenever a maker runs.
        return [&makes, name, width] {
            ++makes[name];
            return lines(width);
        };
    };
    book.add_made_later("a", maker("a", 0.1f));
    book.add_made_later("b", maker("b", 0.2f));
    book.add_made_later("c", maker("c", 0.3f));
    EXPECT_EQ(book.unmade(), 3u);
    EXPECT_EQ(book.names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(makes.empty()) << "nothing is made when it is added";

    EXPECT_EQ(width_of(book.find("B")), 0.2f);
    EXPECT_EQ(width_of(book.find("b")), 0.2f);
    EXPECT_EQ(makes, (std::map<std::string, int>{{"b", 1}})) << "made on its first look alone";
    EXPECT_EQ(book.unmade(), 2u);

    w.run_frame();
    EXPECT_EQ(book.unmade(), 2u) << "the first frame makes none";
    w.run_frame();
    EXPECT_EQ(book.unmade(), 1u) << "one a frame after it";
    // The first of these two frames makes the last picture. The second is a spare, showing that an
    // empty queue leaves the counts at one each.
    w.run_frame();
    w.run_frame();
    EXPECT_EQ(book.unmade(), 0u);
    EXPECT_EQ(makes, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
    EXPECT_EQ(width_of(book.find("a")), 0.1f);
    EXPECT_EQ(width_of(book.find("c")), 0.3f);

    const auto before = book.version();
    // Covers the ways to replace an entry: a made picture by a maker, a made picture by a ready
    // one, and a waiting maker by a ready picture. Only "a" is left to be made.
    book.add_made_later("a", maker("a", 0.4f));
    book.add("c", lines(0.5f));
    book.add_made_later("d", maker("d", 0.6f));
    book.add("d", lines(0.7f));
    EXPECT_GT(book.version(), before);
    EXPECT_EQ(book.unmade(), 1u) << "a again; c and d given as pictures";
    EXPECT_EQ(width_of(book.find("a")), 0.4f) << "the later maker replaces the picture";
    EXPECT_EQ(width_of(book.find("d")), 0.7f);
    EXPECT_EQ(makes["a"], 2);
    // Uses count because makes["d"] would itself insert the entry being tested for.
    EXPECT_EQ(makes.count("d"), 0u) << "a replaced maker is never run";
    EXPECT_EQ(book.unmade(), 0u);
}

// An image looks its sprite up once, and again only when the sprite or the book changes; a book
// that is gone is never read through.
TEST(PictureBook, AnImageFindsItsSpriteAgainOnlyWhenTheSpriteOrTheBookChanges) {
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    auto& book = w.create("Pictures").add<engine::picture_book>();
    auto& pic = w.create("Card").add<engine::image>(engine::color::white(), "map");
    EXPECT_EQ(pic.picture_in(book), nullptr) << "not in the book yet";
    book.add("map", lines(0.1f));
    const engine::picture* found = pic.picture_in(book);
    EXPECT_EQ(width_of(found), 0.1f) << "found once the book has it";
    // Compares pointers, not widths: the same stored picture must come back, and again below when
    // the sprite is spelled "MAP".
    EXPECT_EQ(pic.picture_in(book), found);
    pic.set_sprite("other");
    EXPECT_EQ(pic.picture_in(book), nullptr);
    pic.set_sprite("MAP");
    EXPECT_EQ(pic.picture_in(book), found);
    pic.set_sprite("");
    EXPECT_EQ(pic.picture_in(book), nullptr);
    EXPECT_EQ(pic.sprite(), "");

    pic.set_sprite("map");
    // Both books hold "map" after a single add, so neither the name nor a plain count of changes
    // could tell them apart. The image must also notice which book it was asked about, and do so
    // again on the way back.
    engine::picture_book other;
    other.add("map", lines(0.3f));
    EXPECT_EQ(width_of(pic.picture_in(other)), 0.3f) << "another book is looked in afresh";
    EXPECT_EQ(width_of(pic.picture_in(book)), 0.1f);
}

} // namespace
