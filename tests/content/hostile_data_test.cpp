/*
 * Feeds oversized, over-deep and non-regular input to the loaders of tracks, cars and garage
 * prices and expects a data_error from them. refusal turns that exception into a value, so a test
 * can check the file, field and message in turn. The track cases are built by giving track_json a
 * single field, and nested and diamond write some of the extreme values.
 */
#include "content/loading/car_catalog.hpp"
#include "content/loading/data_error.hpp"
#include "content/loading/data_file.hpp"
#include "content/loading/garage_prices.hpp"
#include "content/track_text.hpp"
#include "content/tracks/track_file.hpp"
#include "support/scratch_dir.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using content_test::track_json;

const std::string source = "content/data/tracks/Level4.json";

// Empty means the load was accepted. Only data_error is caught, so a loader that fails with
// another exception lets it escape and the test fails.
std::optional<content::data_error> refusal(const std::function<void()>& load) {
    try {
        load();
    } catch (const content::data_error& error) {
        return error;
    }
    return std::nullopt;
}

// Brackets opened and then closed: a depth of 3 gives [[[]]].
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// A loop of four points, each `far` metres from the origin on an axis, as the file writes it.
std::string diamond(const std::string& far) {
    // The first point is repeated at the end to close the loop. It is 4 * far * 1.414 around: for
    // 4000 about 22627 m, over the 20000 m limit although each coordinate keeps within 5000 m.
    return "[[" + far + ", 0], [0, " + far + "], [-" + far + ", 0], [0, -" + far + "], [" + far +
           ", 0]]";
}

// Data files that would crash the game, ask it for all its memory or end in undefined
// behaviour are refused, each with a message naming the file, the field and the value.
TEST(HostileData, TrackFilesBeyondWhatATrackCanBeAreRefused) {
    struct hostile_case {
        const char* what;
        std::string text;
        const char* field;
        const char* says;
    };
    std::string many_points = "[";
    // Runs to 1001 inclusive, which makes 1002 points; the remainder by 1001 brings the last back
    // to 0, 0 and closes the loop. The steps of 3 end at x = 3000 and the way round is about 6160
    // m, so only the number of points is over its limit.
    for (int i = 0; i <= 1001; ++i) {
        many_points += (i ? ", [" : "[") + std::to_string(i % 1001 * 3) + ", " +
                       std::to_string(i % 1001 % 2) + "]";
    }
    many_points += "]";
    const hostile_case cases[] = {
        {"100000 nested lists", track_json({{"centre_line", nested(100000)}}), "(json)",
         "nest deeper than 32 levels"},
        {"a number beyond a double", track_json({{"width", "1e400"}}), "(json)", "1e400"},
        {"a coordinate of 1e15", track_json({{"centre_line", diamond("1e15")}}), "centre_line[0].x",
         "1e+15 m is further than 5000 m from the origin"},
        {"a coordinate of 1e300", track_json({{"centre_line", diamond("1e300")}}),
         "centre_line[0].x", "1e+300 m is further than 5000 m from the origin"},
        {"a loop too long", track_json({{"centre_line", diamond("4000")}}), "centre_line",
         "m around, longer than 20000 m"},
        {"too many points", track_json({{"centre_line", many_points}}), "centre_line",
         "1002 points, at most 1000 are read"},
    };
    for (const hostile_case& c : cases) {
        const auto error = refusal([&] { content::parse_track(c.text, source); });
        ASSERT_TRUE(error.has_value()) << c.what << " was accepted";
        EXPECT_EQ(error->file(), source) << c.what;
        EXPECT_EQ(error->field(), c.field) << c.what << ": " << error->what();
        EXPECT_NE(std::string(error->what()).find(c.says), std::string::npos)
            << c.what << ": " << error->what();
    }
}

TEST(HostileData, DeeplyNestedCarsAndPricesAreRefused) {
    const std::string text = R"({"cars": )" + nested(100000) + "}";
    // Both loaders are given the same text and the same file name, so one set of checks serves for
    // both.
    for (const auto& load : std::vector<std::function<void()>>{
             [&] { content::parse_cars(text, "cars.json"); },
             [&] { content::parse_garage_prices(text, "cars.json"); }}) {
        const auto error = refusal(load);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->file(), "cars.json");
        EXPECT_EQ(error->field(), "(file)");
        EXPECT_NE(std::string(error->what()).find("nest deeper than 32 levels"), std::string::npos)
            << error->what();
    }
}

// A FIFO in place of a data file would hold up the start for ever.
TEST(HostileData, ADataFileThatIsNotARegularFileIsRefused) {
    const auto dir = test_support::scratch_dir();
    const auto fifo = dir / "Level4.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait here without
    // end.
    const auto error = refusal([&] { content::read_track_file(fifo); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file(), fifo.string());
    EXPECT_EQ(error->field(), "(file)");
    EXPECT_NE(std::string(error->what()).find("cannot be opened"), std::string::npos)
        << error->what();
}

} // namespace
