/*
 * Drives the front-end menu's online leaderboard from the button press to the text on screen,
 * against a score server in memory that answers only when a test tells it to. A menu_run installs
 * the client, loads the "Store" scene and waits for its play button. A test then presses buttons
 * by name, checks the path of the waiting request, replies, and runs a frame so the answer reaches
 * the board. Results are read back from the scene's objects by name. Replies go to the oldest
 * waiting request first, so their order matters wherever more than one is out.
 */
#include "content/front_run.hpp"
#include "content/online_fixture.hpp"
#include "content/ui/online_board.hpp"
#include "game/ads/admob_ads.hpp"
#include "game/menu/menu_manager.hpp"
#include "sdk/ad_overlay.hpp"
#include "sdk/game_services_stand_in.hpp"

#include <gtest/gtest.h>
#include <string>

// The online leaderboard of the menu: the level's top ten and the player's own rank, while
// online scores are on; the services' own board otherwise.
namespace content {
namespace {

using test::front_run;
using test::online_fixture;

// The most frames a wait may take before it counts as failed, used for the menu's play button and
// for signing in to the local services.
constexpr int bar_frames = 300;

// One level type and raw score with the text the board should make of it; value is points on a
// drift level and frames on the timed ones.
struct caption_case {
    velmaro::LevelType type;
    std::int64_t value;
    const char* caption;
};

// Drift totals are grouped by thousands. Times are frames divided by 60: 3725 / 60 is 62.083 s,
// shown as 1:02.08, and 59 / 60 is 0.983 s, shown as 0:00.98, so a run just short of a second does
// not round up to one.
TEST(OnlineBoard, ValuesReadAsTheLevelRanksThem) {
    const caption_case cases[] = {
        {velmaro::LevelType::SimpleDrift, 0, "0"},
        {velmaro::LevelType::SimpleDrift, 12480, "12,480"},
        {velmaro::LevelType::SimpleDrift, 1234567, "1,234,567"},
        // Frames of 1/60 s.
        {velmaro::LevelType::Opponent_AndDrift, 3600, "1:00.00"},
        {velmaro::LevelType::Opponent_AndDrift, 3725, "1:02.08"},
        {velmaro::LevelType::flagCollection, 59, "0:00.98"},
    };
    for (const caption_case& c : cases) {
        EXPECT_EQ(board_value_caption(c.type, c.value), c.caption) << c.value;
    }
    EXPECT_EQ(board_value_heading(velmaro::LevelType::SimpleDrift), "DRIFT TOTAL");
    EXPECT_EQ(board_value_heading(velmaro::LevelType::flagCollection), "TIME");
}

// The menu of the "Store" scene, with the online client on a server in memory.
struct menu_run {
    // The client goes in before the scene loads, so the menu finds it from its first frame. A
    // constructor cannot use ASSERT_GE, which returns from the function, so a menu that never gets
    // ready is recorded as a failure and the test still runs on.
    explicit menu_run(const std::string& name, bool on = true) : run(name) {
        online.install(run.world(), on);
        run.world().load_scene_now("Store");
        run.frame();
        EXPECT_GE(run.run_until([&] { return run.button_active("play"); }, bar_frames), 0);
    }
    // A missing object or text component gives "(no <label>)" instead of an empty string. Checks
    // that a line is blank therefore fail when the line is not there at all.
    std::string text(const std::string& label) {
        const engine::game_object* o = run.world().find(label);
        const engine::text* t = o != nullptr ? o->get<engine::text>() : nullptr;
        return t != nullptr ? t->value : "(no " + label + ")";
    }
    // A line is marked when the image of its "<line> Band" object has any opacity; a line without
    // a band counts as unmarked.
    bool marked(const std::string& line) {
        const engine::game_object* o = run.world().find(line + " Band");
        return o != nullptr && o->get<engine::image>()->color.a > 0;
    }
    // Looked up on each call, and with inactive objects included, because tests also ask for the
    // board while it is closed. The scene must be loaded, since front() needs at least one match.
    online_board& board() { return *run.world().find_components<online_board>(true).front(); }
    front_run run;
    online_fixture online;
};

// Ten rows in rank order with values that tell them apart: rank 1 has 19000 points and run "101",
// rank 10 has 10000 points and run "110". The run ids must be numeric, as reply_board turns them
// into numbers.
std::vector<velmaro::leaderboard_row> top_ten() {
    std::vector<velmaro::leaderboard_row> rows;
    for (int rank = 1; rank <= 10; ++rank) {
        rows.push_back({rank, "Driver" + std::to_string(rank), 20000 - rank * 1000, 5000,
                        std::to_string(100 + rank)});
    }
    return rows;
}

// Opening the board sends the request at once, but the answer is held back for 30 frames to show
// that the loading text lasts until a reply and not for a fixed time. The player is not registered
// here, so no line is marked and the own line says there is no ranked run.
TEST(OnlineBoard, AsksTheServerForTheLevelsTopTenAndShowsThem) {
    menu_run m("online_board_top");
    m.run.press("OnShowLeaderBoard");
    ASSERT_TRUE(m.board().object().active_self());
    EXPECT_EQ(m.text("Board Status"), "LOADING...");
    EXPECT_EQ(m.text("Board Level"), "LEVEL 1  -  DRIFT");
    EXPECT_EQ(m.text("Board Value Heading"), "DRIFT TOTAL");
    EXPECT_EQ(m.online.next_path(), "/v1/levels/Level0/top?limit=10");
    m.run.frames(30);
    EXPECT_EQ(m.text("Board Status"), "LOADING...") << "until the answer comes";

    m.online.reply_board(top_ten());
    m.run.frame();
    EXPECT_EQ(m.text("Board Status"), "");
    for (int rank = 1; rank <= 10; ++rank) {
        const std::string line = "Board Line " + std::to_string(rank);
        EXPECT_EQ(m.text(line + " Rank"), std::to_string(rank) + ".");
        EXPECT_EQ(m.text(line + " Name"), "Driver" + std::to_string(rank));
        EXPECT_EQ(m.text(line + " Value"),
                  board_value_caption(velmaro::LevelType::SimpleDrift, 20000 - rank * 1000));
        EXPECT_FALSE(m.marked(line)) << "the player has no run among them";
    }
    EXPECT_EQ(m.text("Board Own Name"), "YOU: no ranked run on this level yet");

    // Escape closes it and nothing else: the menu stays, no quit dialogue.
    m.run.back_key();
    EXPECT_FALSE(m.board().object().active_self());
    EXPECT_FALSE(velmaro::Menu_Manager::instance.require().quitDialogue->active_self());
    EXPECT_TRUE(m.run.button_active("play"));
}

TEST(OnlineBoard, ARegisteredPlayerSeesTheirOwnRankFromTheServer) {
    menu_run m("online_board_registered");
    m.online.register_as("Velmaro", 14, [&] { m.run.frame(); });
    m.run.press("OnShowLeaderBoard");
    ASSERT_EQ(m.online.next_path(), "/v1/levels/Level0/top?limit=10");
    m.online.reply_board(top_ten());
    // No frame runs between the two replies, so the request for the player's own best has to be
    // waiting by the time the top ten is answered, without the board having shown it first.
    ASSERT_EQ(m.online.next_path(), "/v1/levels/Level0/players/14");
    m.online.reply(200, R"({"level":"Level0","player":14,"name":"Velmaro","best":)"
                        R"({"rank":14,"run":40,"player":14,"name":"Velmaro","total":1523,)"
                        R"("frames":3778}})");
    m.run.frame();
    EXPECT_EQ(m.text("Board Line 10 Name"), "Driver10");
    EXPECT_EQ(m.text("Board Own Rank"), "14.");
    EXPECT_EQ(m.text("Board Own Name"), "YOU  Velmaro");
    EXPECT_EQ(m.text("Board Own Value"), "1,523");
}

struct own_case {
    int rank;
    // The line of the top ten marked as the player's; 0 for none.
    int marked;
};

// Rank 17 lies outside the ten and must mark no line; ranks 3 and 10 must mark exactly their own.
// The player's own line below the list is filled and marked in each case.
TEST(OnlineBoard, ThePlayersOwnBestAndRankInAndOutsideTheTopTen) {
    for (const own_case c : {own_case{17, 0}, own_case{3, 3}, own_case{10, 10}}) {
        SCOPED_TRACE(c.rank);
        menu_run m("online_board_own_" + std::to_string(c.rank));
        m.run.press("OnShowLeaderBoard");
        velmaro::leaderboard_view view;
        view.level = "Level0";
        view.top = top_ten();
        // Inside the top ten the own run takes the id of the row it stands for, so rank 3 gives
        // "103", the id top_ten() put there, and that row is renamed to match. "900" belongs to no
        // row.
        const std::string own_run = c.marked > 0 ? std::to_string(100 + c.marked) : "900";
        if (c.marked > 0) {
            view.top[static_cast<std::size_t>(c.marked - 1)].name = "Me";
        }
        view.own = velmaro::leaderboard_row{c.rank, "Me", 950, 5000, own_run};
        // The view is handed straight to the board, past the server; the request sent by opening
        // it stays unanswered.
        m.board().show(view);
        for (int rank = 1; rank <= 10; ++rank) {
            const std::string line = "Board Line " + std::to_string(rank);
            EXPECT_EQ(m.marked(line), rank == c.marked) << line;
        }
        EXPECT_EQ(m.text("Board Own Rank"), std::to_string(c.rank) + ".");
        EXPECT_EQ(m.text("Board Own Name"), "YOU  Me");
        EXPECT_EQ(m.text("Board Own Value"), "950");
        EXPECT_TRUE(m.marked("Board Own"));
    }
}

// The board keeps off the banner the front-end screens show in their top-left corner.
TEST(OnlineBoard, StaysOffTheMenusBanner) {
    menu_run m("online_board_banner");
    m.run.press("OnShowLeaderBoard");
    const engine::game_object* frame = m.run.world().find("Online Board Frame");
    ASSERT_NE(frame, nullptr);
    const engine::rect board = frame->get<engine::ui_rect>()->absolute();
    const engine::rect banner =
        sdk::banner_area({"banner", velmaro::admob_ads::banner_size, velmaro::ad_position::top_left,
                          velmaro::admob_ads::vertical_margin, "banner"});
    // Two rectangles overlap only if their spans cross both horizontally and vertically. The
    // comparisons are strict, so edges that just touch are allowed.
    EXPECT_FALSE(banner.x < board.x + board.width && board.x < banner.x + banner.width &&
                 banner.y < board.y + board.height && board.y < banner.y + banner.height)
        << "the board's top " << board.y << ", the banner's bottom " << banner.y + banner.height;
}

TEST(OnlineBoard, AnEmptyBoardSaysSo) {
    menu_run m("online_board_empty");
    m.run.press("OnShowLeaderBoard");
    m.online.reply(200, R"({"level":"Level0","runs":[]})");
    m.run.frame();
    EXPECT_EQ(m.text("Board Status"), "NO RUNS ON THIS LEVEL YET");
    EXPECT_EQ(m.text("Board Line 1 Name"), "");
}

TEST(OnlineBoard, AnUnreachableServerIsSaidAndTheMenuGoesOn) {
    menu_run m("online_board_error");
    m.run.press("OnShowLeaderBoard");
    // Status 0 with a reason stands for no connection, as opposed to an error the server itself
    // sent.
    m.online.reply_unreachable("connection refused");
    m.run.frame();
    EXPECT_EQ(m.text("Board Status"), "COULD NOT GET THE SCORES");
    EXPECT_EQ(m.text("Board Detail"), "the score server cannot be reached: connection refused");
    EXPECT_EQ(m.text("Board Line 1 Name"), "");
    EXPECT_EQ(m.text("Board Own Name"), "");
    m.run.press("closeBoard");
    EXPECT_FALSE(m.board().object().active_self());
    m.run.press("setting");
    EXPECT_TRUE(velmaro::Menu_Manager::instance.require().settingDialogue->active_self());
}

// Turning the page while Level0's request is still out leaves two waiting. The first reply answers
// Level0 and must be dropped, or its drivers would appear under Level 2's heading; the second
// belongs to the level now shown.
TEST(OnlineBoard, TheArrowsTurnToTheNextLevelAndAStaleAnswerIsNotShown) {
    menu_run m("online_board_turn");
    m.run.press("OnShowLeaderBoard");
    EXPECT_FALSE(m.run.button_active("Previous_Board")) << "no level before the first";
    m.run.press("Next_Board");
    // The newest request is read here, because next_path() would give Level0's, which is still
    // waiting.
    EXPECT_EQ(m.online.server.requests().back().path, "/v1/levels/Level1/top?limit=10");
    EXPECT_EQ(m.text("Board Level"), "LEVEL 2  -  RACE");
    EXPECT_EQ(m.text("Board Value Heading"), "TIME");

    m.online.reply_board(top_ten()); // Level0's, too late
    m.run.frame();
    EXPECT_EQ(m.text("Board Status"), "LOADING...");
    EXPECT_EQ(m.text("Board Line 1 Name"), "");

    m.online.reply_board({{1, "Quick", 800, 3725, "5"}});
    m.run.frame();
    EXPECT_EQ(m.text("Board Line 1 Name"), "Quick");
    EXPECT_EQ(m.text("Board Line 1 Value"), "1:02.08") << "a race ranks its time";
    // The board counts levels from 0, so index 1 is the one captioned "LEVEL 2".
    EXPECT_EQ(m.board().level(), 1);
    m.run.press("Previous_Board");
    // Going back asks the server again for Level0.
    EXPECT_EQ(m.online.server.requests().back().path, "/v1/levels/Level0/top?limit=10");
}

// The client is installed but the preference is left unset, so the same menu button must lead to
// the local services' board and send no request.
TEST(OnlineBoard, OfflineTheMenuShowsTheServicesOwnBoard) {
    menu_run m("online_board_offline", false);
    // Signed in to the local services first: their board shows only then.
    ASSERT_GE(m.run.run_until(
                  [&] { return sdk::find_game_services_stand_in(m.run.world())->signed_in(); },
                  bar_frames),
              0);
    m.run.press("OnShowLeaderBoard");
    m.run.frame();
    EXPECT_FALSE(m.board().object().active_self());
    EXPECT_TRUE(m.online.server.requests().empty()) << "nothing is asked of the server";
    EXPECT_TRUE(sdk::find_game_services_stand_in(m.run.world())->view().visible);
}

} // namespace
} // namespace content
