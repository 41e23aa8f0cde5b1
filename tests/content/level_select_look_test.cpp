/*
 * Checks how level select words a level's goal and how it sets locked levels apart from open ones.
 * The wording is tested first on settings built by hand, then on screen, once on the single card
 * and once on the grid. The screen tests get there as a player does, from the Store scene through
 * its buttons, and then read texts and colours from objects found by name. Both rely on a run in
 * which only level 0 is open.
 */
#include "content/front_run.hpp"
#include "content/scenes/store_scene.hpp"
#include "content/tracks/track.hpp"
#include "content/tracks/track_file.hpp"
#include "content/ui/level_lock_look.hpp"
#include "content/ui/objective_words.hpp"
#include "content/ui/ui_kit.hpp"
#include "game/level_select/level_screen.hpp"
#include "game/level_select/level_screen_simple.hpp"
#include "game/progress/data_utility.hpp"

#include <gtest/gtest.h>

namespace {

using content::test::front_run;

// The most frames to wait for the Start_ button after pressing play; the wait ends as soon as the
// button is active.
constexpr int bar_frames = 130;
// A fixed number of frames, run in full after Start_ so that the screen is up before anything is
// read.
constexpr int opening_frames = 10;

// Exact on all four channels, alpha included. That suits colours set straight from the palette;
// one caught halfway through a blend would not match.
bool same(engine::color a, engine::color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Objects that have the name but no text are passed over. A missing text throws, since a reference
// cannot stand for "none", and the message then names what was sought.
const engine::text& text_named(engine::world& w, const std::string& name) {
    for (const auto& o : w.objects()) {
        if (o->name() == name && o->get<engine::text>() != nullptr) {
            return *o->get<engine::text>();
        }
    }
    throw std::runtime_error("no text " + name);
}

void open_level_select(front_run& run) {
    run.world().load_scene_now("Store");
    run.frame();
    run.press("play");
    // A negative result means the button did not appear in time. The assertion leaves only this
    // helper, so the calling test still goes on after such a failure.
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
    run.press("Start_");
    run.frames(opening_frames);
}

TEST(ObjectiveWords, SayWhatEachKindOfLevelAsks) {
    struct words_case {
        velmaro::LevelType type;
        int target;
        int laps;
        std::size_t flags;
        const char* words;
    };
    // The rows cover the singular "1 lap", the thousands comma and the flag goal, where a track
    // with 12 flags asks for 8 of them.
    const words_case cases[] = {
        {velmaro::LevelType::SimpleDrift, 1500, 2, 0, "Drift 1,500 points in 2 laps"},
        {velmaro::LevelType::SimpleDrift, 800, 1, 0, "Drift 800 points in 1 lap"},
        {velmaro::LevelType::Opponent_AndDrift, 2200, 2, 0,
         "Beat the opponent over 2 laps and drift 2,200 points"},
        {velmaro::LevelType::flagCollection, 800, 1, 12,
         "Collect 8 of 12 flags, beat the opponent and drift 800 points in 1 lap"},
    };
    for (const auto& c : cases) {
        // Fresh settings for each row, so nothing carries over from the one before.
        content::level_settings level;
        level.current_Level_Type = c.type;
        level.target_Skid_Points = c.target;
        level.total_Laps = c.laps;
        EXPECT_EQ(content::objective_words(level, c.flags), c.words);
    }
    // 999 and 1000 lie on either side of the first comma, 1005 must keep the zeros inside its
    // group, and -25000 must keep its sign in front of the grouping.
    EXPECT_EQ(content::with_thousands(0), "0");
    EXPECT_EQ(content::with_thousands(999), "999");
    EXPECT_EQ(content::with_thousands(1000), "1,000");
    EXPECT_EQ(content::with_thousands(1005), "1,005");
    EXPECT_EQ(content::with_thousands(1234567), "1,234,567");
    EXPECT_EQ(content::with_thousands(-25000), "-25,000");
}

// The card says the shown level's goal from its track file; a locked level says what opens it
// and its PLAY turns grey, an open one's is green again.
TEST(LevelSelectLook, TheCardSaysTheGoalAndALockedLevelLooksLocked) {
    front_run run("card_look");
    open_level_select(run);
    engine::world& w = run.world();
    // Builds the expected words from the level's own track file, so the card is compared with the
    // data. The literal for level 0 below also catches a mistake in the wording that both sides
    // would share.
    const auto goal = [](int level) {
        const auto t =
            content::read_track_file(content::track_file_path(content::track_scene_name(level)));
        return content::objective_words(t.level, t.flags.size());
    };
    EXPECT_EQ(text_named(w, "Level Goal").value, goal(0));
    EXPECT_EQ(text_named(w, "Level Goal").value, "Drift 1,500 points in 2 laps");
    // The pointer is kept across the level changes below, and the colour is read anew through it
    // each time. This needs the screen to recolour the same image, not to replace it.
    const auto* play = w.find("Play Level")->get<engine::image>();
    EXPECT_TRUE(same(play->color, content::palette::good));

    run.press("Next_Level");
    run.frame();
    ASSERT_EQ(velmaro::Data_Utility::_Current_Level, 1);
    EXPECT_EQ(text_named(w, "Level Goal").value, goal(1));
    EXPECT_TRUE(w.find("Level Lock") != nullptr);
    // Levels are indexed from 0 but captioned from 1: index 1 opens when index 0 is finished, and
    // the caption calls that one Level 1.
    EXPECT_EQ(text_named(w, "Level Lock Caption").value, "Complete Level 1");
    EXPECT_TRUE(same(play->color, content::lock_look::locked_face));
    EXPECT_TRUE(
        same(text_named(w, "Play Level caption").color, content::lock_look::locked_caption));

    run.press("Previous_Level");
    run.frame();
    // Going back to the open level must undo both grey colours, so a locked look that sticks is
    // noticed.
    EXPECT_TRUE(same(play->color, content::palette::good));
    EXPECT_TRUE(same(text_named(w, "Play Level caption").color, content::palette::text));
}

TEST(LevelSelectLook, GridTilesSayTheirGoalsAndTheLockedOnesAreGrey) {
    front_run run("grid_look");
    // The choice of the grid has to be stored before the screen opens, as the screen is built
    // while opening.
    run.world().preferences().set_int(content::level_select_grid_key,
                                      content::level_select_grid_on);
    open_level_select(run);
    engine::world& w = run.world();
    EXPECT_EQ(text_named(w, "Level 0 Goal").value, "Drift 1,500 points in 2 laps");
    EXPECT_EQ(text_named(w, "Level 2 Goal").value,
              "Collect 8 of 12 flags, beat the opponent and drift 800 points in 1 lap");
    // An open tile wears the plain button colour, not the green of the card's PLAY.
    EXPECT_TRUE(same(w.find("Level 0")->get<engine::image>()->color, content::palette::button));
    // Starts at 1 because level 0 is open from the beginning. For level 3 the object "Level 3 Lock
    // Caption" must read "Complete Level 3", which is the level with index 2.
    for (int level = 1; level < content::track_count; ++level) {
        const std::string n = std::to_string(level);
        EXPECT_TRUE(same(w.find("Level " + n)->get<engine::image>()->color,
                         content::lock_look::locked_face))
            << "level " << level;
        // Built by appending: GCC 12's -O2 bounds check misreads a literal joined to a temporary.
        std::string caption = "Level ";
        caption.append(n).append(" Lock Caption");
        std::string wanted = "Complete Level ";
        wanted.append(n);
        EXPECT_EQ(text_named(w, caption).value, wanted);
    }
}

} // namespace
