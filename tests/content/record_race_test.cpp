#include "content/front_run.hpp"
#include "content/ghost/ghost_car.hpp"
#include "content/ghost/ghost_path.hpp"
#include "content/ghost/record_ghost.hpp"
#include "content/ghost/record_run.hpp"
#include "content/level_run.hpp"
#include "content/online_fixture.hpp"
#include "content/scenes/record_race.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/replay_recorder.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// RACE THE RECORD on the level card: offered only while online scores are on; the level's top
// run, downloaded, is raced as the ghost only when it is what the leaderboard says and scores
// what it claims when driven again here.
namespace content {
namespace {

using test::front_run;
using test::level_run;
using test::online_fixture;

constexpr int bar_frames = 300;
constexpr int load_frames = 600;
// Long enough to slide and score, short enough for the suite.
constexpr int record_frames = 700;

// Level0 driven by a player's keys, not a program: full throttle, with handbrake flicks into
// full lock one way and then the other, which slide the car and score drift. Where its car was from
// the tap on, frame by frame.
struct player_record {
    std::vector<std::uint8_t> bytes;
    velmaro::replay run;
    std::vector<ghost_pose> poses;
};

const player_record& level0_record() {
    static const player_record record = [] {
        player_record out;
        level_run original("record_original");
        original.autopilot = false;
        original.start_level("Level0");
        const engine::game_object& car = *original.level().current_car;
        out.poses.push_back(pose_of(car));
        for (int i = 0; i < record_frames; ++i) {
            // A slide to the left, let go, a slide to the right.
            const int phase = (i / 120) % 4;
            original.axes = {.throttle = 1,
                             .steer = phase == 1 ? 1.0f : (phase == 3 ? -1.0f : 0.0f),
                             .handbrake = phase % 2 == 1 && i % 120 < 10 ? 1.0f : 0.0f};
            original.frame();
            out.poses.push_back(pose_of(car));
        }
        // The run so far, with the total it has reached: what a finished run would claim.
        out.run = velmaro::replay_recorder::of(original.world())->run();
        out.run.total = original.level().drift_total();
        out.bytes = velmaro::encode_replay(out.run);
        return out;
    }();
    return record;
}

std::vector<std::uint8_t> edited(const std::function<void(velmaro::replay&)>& edit) {
    velmaro::replay r = level0_record().run;
    edit(r);
    return velmaro::encode_replay(r);
}

// A race level's record is its time: the board's value is the run's frames, not its total.
TEST(RaceTheRecord, ARaceRecordIsCheckedByItsFrames) {
    level_run original("record_race_level");
    original.autopilot = false;
    original.start_level("Level1");
    original.axes = {.throttle = 1};
    for (int i = 0; i < 300; ++i) {
        original.frame();
    }
    velmaro::replay run = velmaro::replay_recorder::of(original.world())->run();
    run.total = original.level().drift_total();
    const std::vector<std::uint8_t> bytes = velmaro::encode_replay(run);
    const auto race = velmaro::LevelType::Opponent_AndDrift;
    const std::int64_t frames = run.frames;

    const record_check timed =
        check_record_run(bytes, {"Level1", race, frames}, original.world().log(), register_game);
    ASSERT_TRUE(timed.path) << timed.refusal;
    EXPECT_FALSE(timed.path->poses.empty());
    const record_check slower = check_record_run(bytes, {"Level1", race, frames + 60},
                                                 original.world().log(), register_game);
    EXPECT_FALSE(slower.path);
    EXPECT_EQ(slower.refusal, "its file claims " + std::to_string(frames) +
                                  " frames, the leaderboard " + std::to_string(frames + 60));
}

// The level card of the "Store" scene, with the fake client in place.
struct card_run {
    explicit card_run(const std::string& name, bool on = true) : run(name) {
        online.install(run.world(), on);
        run.world().load_scene_now("Store");
        run.frame();
        EXPECT_GE(run.run_until([&] { return run.button_active("play"); }, bar_frames), 0);
        run.press("play");
        EXPECT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
        run.press("Start_");
        run.frames(10);
    }
    std::string status() {
        const engine::game_object* o = run.world().find("Record Status");
        return o != nullptr ? o->get<engine::text>()->value : "(no status line)";
    }
    // Presses RACE THE RECORD and answers with a board whose first run is the given one.
    // Presses RACE THE RECORD and answers with a board whose first run is the given one, and
    // then with the download: bytes, or a 404 for none.
    void race(std::int64_t claimed, std::optional<std::vector<std::uint8_t>> bytes) {
        run.press("Race_Record");
        ASSERT_EQ(online.next_path(), "/v1/levels/Level0/top?limit=10");
        online.reply_board({{1, "Asha", claimed, 9000, "41"}, {2, "Bo", claimed - 1, 9000, "12"}});
        run.frame();
        ASSERT_EQ(online.next_path(), "/v1/runs/41/replay") << "the top run is the one downloaded";
        EXPECT_EQ(status(), "DOWNLOADING Asha'S RECORD...");
        if (bytes) {
            online.reply_bytes(*bytes);
        } else {
            online.reply(404, R"({"error":"no such ranked run"})");
        }
        run.frame();
    }
    front_run run;
    online_fixture online;
};

TEST(RaceTheRecord, OfferedOnlyWhileOnlineScoresAreOn) {
    for (const bool online : {false, true}) {
        card_run card(std::string("record_offer_") + (online ? "on" : "off"), online);
        EXPECT_TRUE(card.run.button_active("Play Level"));
        EXPECT_EQ(card.run.button_active("Race_Record"), online) << online;
        // Turned on while the card shows, it comes with the next frame.
        card.online.client->set_enabled(true);
        card.run.frame();
        EXPECT_TRUE(card.run.button_active("Race_Record"));
    }
}

TEST(RaceTheRecord, TheDownloadedRunIsRacedAsTheGhost) {
    const player_record& record = level0_record();
    ASSERT_FALSE(record.run.driven_by_program());
    ASSERT_GT(record.run.total, 0) << "the record scores";
    card_run card("record_race");
    card.race(record.run.total, record.bytes);
    EXPECT_EQ(card.status(), "CHECKING Asha'S RECORD...") << "said in a frame before the check's";
    ASSERT_GE(
        card.run.run_until([&] { return card.run.button_active("Tap_ToContinue"); }, load_frames),
        0);
    ASSERT_TRUE(card.run.in_scene("Level0"));
    const auto ghosts = card.run.world().find_components<ghost_car>(true);
    ASSERT_EQ(ghosts.size(), 1u);
    const ghost_car& ghost = *ghosts.front();
    EXPECT_EQ(ghost.path().car, record.run.car);
    const engine::game_object* holder = card.run.world().find("record holder");
    ASSERT_NE(holder, nullptr) << "the HUD says whose record the ghost drives";
    EXPECT_EQ(holder->get<engine::text>()->value, "Asha");

    // The tap starts the record's run; the ghost then drives exactly where its car went,
    // whatever this player does.
    card.run.press("Tap_ToContinue");
    int mismatches = 0;
    std::size_t first_mismatch = 0;
    for (std::size_t frame = 0; frame + 1 < record.poses.size(); ++frame) {
        if (ghost.shown_frame() != frame || !(pose_of(ghost.object()) == record.poses[frame])) {
            first_mismatch = mismatches++ == 0 ? frame : first_mismatch;
        }
        card.run.frame();
    }
    EXPECT_EQ(mismatches, 0) << "first at frame " << first_mismatch;
    EXPECT_TRUE(take_record(card.run.world(), "Level0") == std::nullopt)
        << "the level took the record: the next load races the player's own best";
}

struct refusal_case {
    const char* name;
    std::function<std::optional<std::vector<std::uint8_t>>()> download;
    // What the leaderboard says the record scores, against the recorded run's total.
    std::int64_t claim_offset;
    const char* said;
};

TEST(RaceTheRecord, ADownloadThatIsNotTheRecordIsRefusedAndNotRaced) {
    const player_record& record = level0_record();
    const std::vector<refusal_case> cases{
        {"nothing came", [] { return std::nullopt; }, 0, "could not be downloaded"},
        {"damaged",
         [&] {
             std::vector<std::uint8_t> bytes = record.bytes;
             bytes[bytes.size() / 2] ^= 0x5a;
             return bytes;
         },
         0, "Record refused: its file is damaged"},
        {"cut short",
         [&] { return std::vector<std::uint8_t>(record.bytes.begin(), record.bytes.begin() + 40); },
         0, "Record refused: its file is damaged"},
        {"forged total", [] { return edited([](velmaro::replay& r) { r.total += 5000; }); }, 5000,
         "driven again it scores"},
        {"another simulation",
         [] { return edited([](velmaro::replay& r) { r.simulation = "velmaro-sim-0000"; }); }, 0,
         "recorded by \"velmaro-sim-0000\""},
        {"driven by a program",
         [] { return edited([](velmaro::replay& r) { r.runs.back().input.autopilot = true; }); }, 0,
         "a driver program drove it"},
        {"another level's", [] { return edited([](velmaro::replay& r) { r.level = "Level3"; }); },
         0, "it is a run of Level3, not of Level0"},
        {"not the board's run", [&] { return record.bytes; }, 1, "the leaderboard"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        card_run card(std::string("record_refused_") + c.name);
        card.race(record.run.total + c.claim_offset, c.download());
        card.run.frames(2);
        EXPECT_NE(card.status().find(c.said), std::string::npos) << card.status();
        EXPECT_TRUE(card.run.in_scene("Store"));
        EXPECT_TRUE(card.run.button_active("Play Level")) << "the card goes on";
        EXPECT_FALSE(card.run.world().find("Level Loading")) << "no level loads";
        EXPECT_TRUE(take_record(card.run.world(), "Level0") == std::nullopt);
    }
}

TEST(RaceTheRecord, AnUnreachableServerOrAnEmptyBoardIsSaid) {
    card_run card("record_no_board");
    card.run.press("Race_Record");
    card.online.reply_unreachable("connection refused");
    card.run.frame();
    EXPECT_EQ(card.status(),
              "The record could not be fetched: the score server cannot be reached: connection "
              "refused");
    card.run.press("Race_Record");
    card.online.reply_board({});
    card.run.frame();
    EXPECT_EQ(card.status(), "No record on this level yet");
    // Turning to another level forgets a question on its way.
    card.run.press("Race_Record");
    card.run.press("Next_Level");
    card.online.reply_board({{1, "Asha", 10, 9000, "41"}});
    card.run.frame();
    EXPECT_EQ(card.online.server.waiting(), 0u) << "no download asked";
    EXPECT_EQ(card.online.server.requests().size(), 3u);
    EXPECT_EQ(card.status(), "");
}

} // namespace
} // namespace content
