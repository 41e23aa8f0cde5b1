/*
 * Tests reading the garage's prices, from text and from disk, and matching them to the list of
 * cars. Parsing turns one JSON entry per car into parallel lists: names, car prices, and drift
 * prices flattened with a fixed number per car. Faults come out as data_error, whose file, field
 * and message are checked, so that whoever edits the data can find the spot. check_prices_fit is a
 * separate step that compares parsed prices with car names.
 */
#include "content/loading/car_catalog.hpp"
#include "content/loading/data_error.hpp"
#include "content/loading/garage_prices.hpp"

#include <gtest/gtest.h>
#include <string>

namespace content {
namespace {

constexpr const char* file_name = "garage.json";

// Wraps the fields of a single car into a whole file, so a fault in them is reported under
// cars[0].
std::string one_car(const std::string& fields) {
    return R"({"cars": [{)" + fields + "}]}";
}

TEST(GaragePrices, ShippedFilePricesEveryCarOfTheCarsFileInItsOrder) {
    const garage_prices prices = load_garage_prices(garage_prices_file());
    const auto cars = load_cars(cars_file());
    ASSERT_EQ(prices.cars.size(), cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(prices.cars[i], cars[i].name) << "car " << i;
    }
    EXPECT_EQ(prices.car_prices.size(), cars.size());
    EXPECT_EQ(prices.drift_prices.size(), drift_levels_per_car * cars.size());
    EXPECT_EQ(prices.car_prices.front(), 0) << "the first car is the one every player owns";
}

TEST(GaragePrices, KeepsTheOrderStoreManagerReadsThemIn) {
    const auto p = parse_garage_prices(
        R"({"cars": [{"car": "A", "price": 0, "drift_prices": [10, 20]},
                     {"car": "B", "price": 700, "drift_prices": [30, 0]}]})",
        file_name);
    EXPECT_EQ(p.car_prices, (std::vector<int>{0, 700}));
    // Flattened car by car: car B's first drift price is at index 1 * 2 + 0 = 2, the 30.
    EXPECT_EQ(p.drift_prices, (std::vector<int>{10, 20, 30, 0}));
}

// One fault and the error it must give; the text is the whole file's, and the field is compared
// exactly.
struct faulty_case {
    const char* what;
    std::string text;
    std::string field;
    std::string value; // part of the message naming the value
};

TEST(GaragePrices, RefusesFaultyDataNamingFileFieldAndValue) {
    // Valid on its own, so the cases that use it have their fault in another field alone.
    const std::string good_drift = R"("drift_prices": [1, 2])";
    const faulty_case cases[] = {
        {"not JSON", "{cars: ", "(file)", "not valid JSON"},
        {"no cars", R"({"prices": []})", "cars", "missing"},
        {"empty list", R"({"cars": []})", "cars", "[]"},
        {"negative price", one_car(R"("car": "A", "price": -5, )" + good_drift), "cars[0].price",
         "-5"},
        {"fractional price", one_car(R"("car": "A", "price": 9.5, )" + good_drift), "cars[0].price",
         "9.5"},
        {"price as text", one_car(R"("car": "A", "price": "100", )" + good_drift), "cars[0].price",
         "\"100\""},
        {"too dear", one_car(R"("car": "A", "price": 20000000, )" + good_drift), "cars[0].price",
         "20000000"},
        {"one drift price", one_car(R"("car": "A", "price": 1, "drift_prices": [5])"),
         "cars[0].drift_prices", "[5]"},
        {"negative drift price", one_car(R"("car": "A", "price": 1, "drift_prices": [5, -1])"),
         "cars[0].drift_prices[1]", "-1"},
        {"missing price", one_car(R"("car": "A", )" + good_drift), "cars[0].price", "missing"},
        {"missing name", one_car(R"("price": 1, )" + good_drift), "cars[0].car", "missing"},
        {"unknown field", one_car(R"("car": "A", "price": 1, "colour": 3, )" + good_drift),
         "cars[0].colour", "not a garage field"},
    };
    for (const auto& c : cases) {
        try {
            parse_garage_prices(c.text, file_name);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const data_error& e) {
            EXPECT_EQ(e.file(), file_name) << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what;
            // Searches for a part of the message, so the wording around the value may change
            // freely.
            EXPECT_NE(std::string(e.what()).find(c.value), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(GaragePrices, PricesForOtherCarsThanTheCarsFileAreRefused) {
    const auto p = parse_garage_prices(
        R"({"cars": [{"car": "A", "price": 0, "drift_prices": [1, 2]},
                     {"car": "B", "price": 5, "drift_prices": [3, 4]}]})",
        file_name);
    EXPECT_NO_THROW(check_prices_fit(p, {"A", "B"}, file_name));
    struct row {
        std::vector<std::string> cars;
        const char* field;
        const char* named;
    };
    // One car too few, one too many, and the right cars in the wrong order: a count alone would
    // let the last through, as the lists are matched by position.
    for (const row& r : {row{{"A"}, "cars", "2 cars priced"}, row{{"A", "B", "C"}, "cars", "has 3"},
                         row{{"B", "A"}, "cars[0].car", "\"A\" is not the cars file's car 0"}}) {
        try {
            check_prices_fit(p, r.cars, file_name);
            ADD_FAILURE() << r.named << ": accepted";
        } catch (const data_error& e) {
            EXPECT_EQ(e.field(), r.field);
            EXPECT_NE(std::string(e.what()).find(r.named), std::string::npos) << e.what();
        }
    }
}

TEST(GaragePrices, AMissingFileIsNamed) {
    try {
        load_garage_prices("/nonexistent/garage.json");
        ADD_FAILURE() << "accepted";
    } catch (const data_error& e) {
        // The path in the error is the one asked for, not the shipped file's.
        EXPECT_EQ(e.file(), "/nonexistent/garage.json");
    }
}

} // namespace
} // namespace content
