/*
 * Checks the car catalogue from two sides: the shipped file must hold six cars that improve in
 * order, and the parser must accept a good record and refuse faulty ones. The faulty texts are
 * mostly made from one good record with a single piece swapped, so each case isolates one fault.
 * Refusals are judged by the file, field and message carried in data_error.
 */
#include "content/loading/car_catalog.hpp"
#include "content/loading/data_error.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(CarCatalog, ShippedCarsRiseWithTheGarageBars) {
    const auto cars = content::load_cars(content::cars_file());
    ASSERT_EQ(cars.size(), 6u);
    // Stops at index 4, so cars 0 to 4 are compared pairwise and car 5 is held to the stricter
    // test below. Speed and brakes must rise at each step, while acceleration and grip may tie.
    for (std::size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(cars[i].name);
        EXPECT_GT(cars[i].top_speed, cars[i - 1].top_speed) << "speed bar";
        EXPECT_GT(cars[i].brakes, cars[i - 1].brakes) << "brake bar";
        EXPECT_GE(cars[i].acceleration, cars[i - 1].acceleration);
        EXPECT_GE(cars[i].grip, cars[i - 1].grip);
    }
    const auto& best = cars[5];
    const auto& fourth = cars[4];
    EXPECT_GT(best.top_speed, fourth.top_speed);
    EXPECT_GT(best.brakes, fourth.brakes);
    EXPECT_GT(best.acceleration, fourth.acceleration);
    EXPECT_GT(best.grip, fourth.grip);
    // The level table lowers car 0 to 150 and car 1 to 140 km/h: the templates are faster.
    EXPECT_GT(cars[0].top_speed, 150);
    EXPECT_GT(cars[1].top_speed, 140);
    EXPECT_EQ(cars[2].name, "Street Coupe");
    EXPECT_FLOAT_EQ(cars[2].colour.r, 0xd6 / 255.0f);
}

// One refusal case: field is the exact path the error must report, while says need only appear
// somewhere in its message.
struct fault {
    const char* name;
    std::string text;
    const char* field;
    const char* says;
};

std::string one_car(const std::string& fields) {
    return R"({"cars": [{)" + fields + "}]}";
}

const std::string good = R"("name": "A", "colour": "#102030", "top_speed_kmh": 150,
    "acceleration": 4, "grip": 1, "brakes": 8, "mass": 1200, "size": [1.9, 4.3])";

// Swaps the first match only, so with("150", "-5") gives a car with top_speed_kmh -5. The from
// text must occur in good: otherwise find returns npos and replace throws std::out_of_range.
std::string with(const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return one_car(s);
}

TEST(CarCatalog, FaultyFilesAreRefusedNamingFileFieldAndValue) {
    const fault faults[] = {
        {"not json", "{cars: ", "(file)", "not valid JSON"},
        {"no cars", "{}", "cars", "missing"},
        {"empty", R"({"cars": []})", "cars", "[]"},
        {"missing field", with(R"("grip": 1, )", ""), "cars[0].grip", "missing"},
        {"text speed", with("150", R"("fast")"), "cars[0].top_speed_kmh", "\"fast\""},
        {"negative speed", with("150", "-5"), "cars[0].top_speed_kmh", "-5 is outside 40"},
        {"bad colour", with("#102030", "red"), "cars[0].colour", "\"red\""},
        {"short size", with("[1.9, 4.3]", "[1.9]"), "cars[0].size", "[1.9]"},
        {"long car", with("4.3]", "40]"), "cars[0].size[1]", "40 is outside 2 to 7"},
        {"typo", with(R"("mass")", R"("mas")"), "cars[0].mas", "not a car field"},
        {"empty name", with(R"("A")", R"("")"), "cars[0].name", "\"\""},
    };
    for (const fault& f : faults) {
        SCOPED_TRACE(f.name);
        try {
            content::parse_cars(f.text, "cars.json");
            // Reached only if parsing did not throw. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const content::data_error& e) {
            EXPECT_EQ(e.file(), "cars.json");
            EXPECT_EQ(e.field(), f.field);
            EXPECT_NE(std::string(e.what()).find(f.says), std::string::npos) << e.what();
        }
    }
}

TEST(CarCatalog, GoodCarReadsEveryField) {
    const auto cars = content::parse_cars(one_car(good), "cars.json");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0].name, "A");
    // Green is the middle pair of #102030, so 0x20 is 32 and the expected value is 32 / 255, about
    // 0.125.
    EXPECT_FLOAT_EQ(cars[0].colour.g, 0x20 / 255.0f);
    EXPECT_FLOAT_EQ(cars[0].top_speed, 150);
    EXPECT_FLOAT_EQ(cars[0].acceleration, 4);
    EXPECT_FLOAT_EQ(cars[0].grip, 1);
    EXPECT_FLOAT_EQ(cars[0].brakes, 8);
    EXPECT_FLOAT_EQ(cars[0].mass, 1200);
    EXPECT_EQ(cars[0].size, (engine::vec2{1.9f, 4.3f}));
}

TEST(CarCatalog, MissingFileIsNamed) {
    EXPECT_THROW(content::load_cars("/nonexistent/cars.json"), content::data_error);
}

} // namespace
