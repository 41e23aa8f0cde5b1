/*
 * Feeds track JSON to parse_track and checks both what is read and what is refused. Most texts
 * come from track_json, which starts from a valid file and swaps top-level fields, so a refusal
 * can be pinned to the field that was changed. Broken texts go through refusal, which also builds
 * the geometry and turns a thrown data_error into a value that the table loop can compare. The
 * last two tests call read_track_file on paths under the fixtures folder instead.
 */
#include "content/loading/data_error.hpp"
#include "content/track_text.hpp"
#include "content/tracks/track_file.hpp"
#include "content/tracks/track_geometry.hpp"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using content_test::circle_points;
using content_test::closed_points;
using content_test::track_json;
using content_test::twelve_flags;

// Goes into parse_track beside the text and has to come back unchanged, as track.source on success
// and as error.file() and the start of the message on refusal.
const std::string source = "content/data/tracks/Level4.json";

// Reads and lays out a track as the loader does; returns the refusal, if any.
std::optional<content::data_error> refusal(const std::string& text) {
    // Both steps sit in the try, so a text counts as refused whether reading or laying out throws.
    // An exception of another type is not caught and fails the test that called.
    try {
        const content::track_data track = content::parse_track(text, source);
        static_cast<void>(content::build_track_geometry(track));
    } catch (const content::data_error& error) {
        return error;
    }
    // An empty result means that both steps accepted the text.
    return std::nullopt;
}

TEST(TrackFile, ReadsEveryField) {
    // Fields not listed here keep the defaults of track_json, which is where the 70 checkpoints,
    // the scene and the theme checked below come from. The level type is changed along with the
    // flags because a SimpleDrift level refuses flags.
    const content::track_data track =
        content::parse_track(track_json({{"current_Level_Type", "\"flagCollection\""},
                                         {"target_Skid_Points", "900"},
                                         {"total_Laps", "1"},
                                         {"reset_chance", "0"},
                                         {"width", "15.5"},
                                         {"flags", twelve_flags()},
                                         {"opponent", R"({"head_start_m": 1.5, "skill": 0.8})"}}),
                             source);
    EXPECT_EQ(track.source, source);
    EXPECT_EQ(track.scene, "Level4");
    EXPECT_EQ(track.level.current_Level_Type, velmaro::LevelType::flagCollection);
    EXPECT_EQ(track.level.target_Skid_Points, 900);
    EXPECT_EQ(track.level.total_Laps, 1);
    EXPECT_EQ(track.level.total_Positions, 70);
    EXPECT_EQ(track.level.reset_chance, 0);
    EXPECT_DOUBLE_EQ(track.width, 15.5);
    EXPECT_EQ(track.theme.name, "test");
    // The text "#5f8f3e" is read as three hex pairs in the order red, green, blue.
    EXPECT_EQ(track.theme.ground, engine::color::from_bytes(0x5f, 0x8f, 0x3e));
    EXPECT_EQ(track.theme.kerb, engine::color::from_bytes(0xd0, 0x3a, 0x2f));
    ASSERT_EQ(track.flags.size(), 12u);
    // twelve_flags puts flag i at 0.05 + i * 0.075, so flag 1 is at 0.125.
    EXPECT_DOUBLE_EQ(track.flags[1].at, 0.125);
    ASSERT_TRUE(track.opponent.has_value());
    EXPECT_DOUBLE_EQ(track.opponent->head_start_m, 1.5);
    EXPECT_EQ(track.opponent->skill, 0.8);
    // The closing point is not kept twice.
    ASSERT_EQ(track.centre_line.size(), 36u);
    // The circle starts at angle 0 with radius 100, so its first point is (100, 0). Its text holds
    // 37 points, the last a repeat of the first, hence the 36 above.
    EXPECT_NEAR(track.centre_line.front().x, 100.0, 1e-9);
}

TEST(TrackFile, LevelTypeByNameOrNumber) {
    // The texts are raw JSON: a bare 0 is a number, while the escaped quotes make a string.
    const std::pair<const char*, velmaro::LevelType> cases[] = {
        {"0", velmaro::LevelType::SimpleDrift},
        {"\"SimpleDrift\"", velmaro::LevelType::SimpleDrift},
        {"1", velmaro::LevelType::Opponent_AndDrift},
        {"\"Opponent_AndDrift\"", velmaro::LevelType::Opponent_AndDrift},
    };
    for (const auto& [text, type] : cases) {
        // Opponent_AndDrift is refused without an opponent, so one is given for all the cases;
        // SimpleDrift accepts it too. Leaving out skill is allowed.
        const auto track = content::parse_track(
            track_json({{"current_Level_Type", text}, {"opponent", R"({"head_start_m": 0})"}}),
            source);
        EXPECT_EQ(track.level.current_Level_Type, type) << text;
    }
}

// One row of the refusal table. The field must equal error.field() exactly, while value only has
// to occur somewhere in the message; what just labels a failed check.
struct broken_case {
    const char* what;
    std::string text;
    std::string field;
    std::string value; // a piece of the message that shows the offending value
};

// Takes the flags as JSON array text. The opponent is filled in so that the flags are the only
// thing left to refuse.
std::string flag_level(const std::string& flags) {
    return track_json({{"current_Level_Type", "\"flagCollection\""},
                       {"opponent", R"({"head_start_m": 0})"},
                       {"flags", flags}});
}

TEST(TrackFile, RefusesBrokenFilesNamingFileFieldAndValue) {
    const std::string open_loop = "[[0, 0], [100, 0], [100, 100], [0, 100], [0, 10]]";
    // A figure of eight: gentle curves, but the track runs across itself.
    const std::string figure_eight = closed_points(48, [](double a) {
        // Both coordinates are 0 at a quarter and at three quarters of the turn, so points 12 and
        // 36 of the 48 meet at the origin without being neighbours in the list.
        return std::pair{200.0 * std::cos(a), 100.0 * std::sin(2.0 * a)};
    });
    // Some rows break two rules and so fix the order of the checks. A single flag with offset 3.5
    // must be reported as flags[0].offset and not as a wrong count, and a repeated point is named
    // before the list is found too short. The misspelt tota_Laps is added beside a valid
    // total_Laps, so only the unknown name can be refused. The count 4294967296 is 2^32, which
    // would become 0 if cut to 32 bits.
    const broken_case cases[] = {
        {"missing field", track_json({{"total_Laps", ""}}), "total_Laps", "missing"},
        {"wrong type", track_json({{"total_Laps", "\"two\""}}), "total_Laps",
         "\"two\" is not an integer"},
        {"fraction for a count", track_json({{"target_Skid_Points", "1500.5"}}),
         "target_Skid_Points", "1500.5"},
        {"count out of range", track_json({{"total_Laps", "4294967296"}}), "total_Laps",
         "4294967296"},
        {"zero checkpoints", track_json({{"total_Positions", "0"}}), "total_Positions",
         "0 is not a positive number"},
        {"negative target", track_json({{"target_Skid_Points", "-5"}}), "target_Skid_Points",
         "-5 is not a positive number"},
        {"unknown level type", track_json({{"current_Level_Type", "\"Drift\""}}),
         "current_Level_Type", "\"Drift\" is not a level type"},
        {"level type number", track_json({{"current_Level_Type", "3"}}), "current_Level_Type",
         "3 is not a level type"},
        {"width too narrow", track_json({{"width", "8"}}), "width", "8 m is outside"},
        {"width not a number", track_json({{"width", "\"wide\""}}), "width", "\"wide\""},
        {"colour not hex", track_json({{"theme", R"({"name": "t", "ground": "green",
            "asphalt": "#000000", "wall": "#000000", "kerb": "#000000", "line": "#000000"})"}}),
         "theme.ground", "\"green\""},
        {"theme without name", track_json({{"theme", R"({"ground": "#000000",
            "asphalt": "#000000", "wall": "#000000", "kerb": "#000000", "line": "#000000"})"}}),
         "theme.name", "missing"},
        {"misspelt field", track_json({{"tota_Laps", "2"}}), "tota_Laps", "unknown field"},
        {"too few points", track_json({{"centre_line", "[[0, 0], [100, 0], [0, 100], [0, 0]]"}}),
         "centre_line", "3 points"},
        {"loop not closed", track_json({{"centre_line", open_loop}}), "centre_line",
         "ends on [0,10]"},
        {"point not a pair", track_json({{"centre_line", "[[0, 0], [1], [0, 0]]"}}),
         "centre_line[1]", "[1] is not an [x, y] pair"},
        {"point repeated", track_json({{"centre_line", "[[0, 0], [100, 0], [100, 0], [0, 0]]"}}),
         "centre_line[2]", "[100,0] repeats"},
        {"corner too tight", track_json({{"centre_line", circle_points(25.0, 36)}}), "centre_line",
         "corner radius 2"},
        {"track crosses itself", track_json({{"centre_line", figure_eight}}), "centre_line",
         "cross"},
        {"checkpoints too dense for the start", track_json({{"total_Positions", "200"}}),
         "total_Positions", "200 checkpoints"},
        {"flag level with one flag", flag_level(R"([{"at": 0.1, "offset": 0}])"), "flags",
         "1 given, a flagCollection level has 12"},
        {"flag off the line", flag_level(R"([{"at": 0.1, "offset": 3.5}])"), "flags[0].offset",
         "3.5 m"},
        {"flag beyond the lap", flag_level(R"([{"at": 1.2, "offset": 0}])"), "flags[0].at",
         "1.2 is not a lap fraction"},
        {"flags on a drift level", track_json({{"flags", twelve_flags()}}), "flags",
         "12 given on a SimpleDrift level"},
        {"race without opponent", track_json({{"current_Level_Type", "\"Opponent_AndDrift\""}}),
         "opponent", "missing"},
        {"negative head start", track_json({{"opponent", R"({"head_start_m": -1})"}}),
         "opponent.head_start_m", "-1 is negative"},
        {"head start past checkpoint 1", track_json({{"opponent", R"({"head_start_m": 5})"}}),
         "opponent.head_start_m", "5.0 m does not fit"},
        {"opponent without skill", track_json({{"opponent", R"({"head_start_m": 0, "skill": 0})"}}),
         "opponent.skill", "0 is not a share in (0, 1]"},
        {"opponent past its car",
         track_json({{"opponent", R"({"head_start_m": 0, "skill": 1.2})"}}), "opponent.skill",
         "1.2 is not a share in (0, 1]"},
        {"not JSON", "{\"scene\": ", "(json)", "not valid JSON"},
        {"not an object", "[1, 2]", "(top level)", "[1,2] is not an object"},
    };
    for (const broken_case& c : cases) {
        const auto error = refusal(c.text);
        // Has to be an ASSERT, because the lines below dereference error.
        ASSERT_TRUE(error.has_value()) << c.what << " was accepted";
        EXPECT_EQ(error->file(), source) << c.what;
        EXPECT_EQ(error->field(), c.field) << c.what << ": " << error->what();
        const std::string message = error->what();
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // exactly when the message begins with file, field and separators, as in
        // "content/data/tracks/Level4.json: width: ".
        EXPECT_EQ(message.rfind(source + ": " + c.field + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.value), std::string::npos) << c.what << ": " << message;
    }
}

TEST(TrackFile, SceneMustMatchFileName) {
    const auto file = std::filesystem::path(VELMARO_TEST_FIXTURES) / "tracks" / "Level4.json";
    try {
        // The name check needs read_track_file: parse_track alone accepts the scene Level4 under a
        // source called test.json, as the geometry tests do.
        static_cast<void>(content::read_track_file(file));
        // Reached only when nothing was thrown; without it an accepted file would pass the test.
        FAIL() << "a Level4 file holding scene Level3 was accepted";
    } catch (const content::data_error& error) {
        EXPECT_EQ(error.file(), file.string());
        EXPECT_EQ(error.field(), "scene");
        EXPECT_NE(std::string(error.what()).find("\"Level3\""), std::string::npos);
    }
}

TEST(TrackFile, MissingFileNamesThePath) {
    // The refusal comes before there is any field to name, so only the path and the reason are
    // checked.
    const auto file = std::filesystem::path(VELMARO_TEST_FIXTURES) / "tracks" / "Level99.json";
    try {
        static_cast<void>(content::read_track_file(file));
        FAIL() << "a missing file was read";
    } catch (const content::data_error& error) {
        EXPECT_EQ(error.file(), file.string());
        EXPECT_NE(std::string(error.what()).find("cannot be opened"), std::string::npos);
    }
}

} // namespace
