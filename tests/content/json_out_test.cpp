#include "content/json_out.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

namespace {

std::string library_dump(double v) {
    return nlohmann::ordered_json(v).dump();
}

std::string written(double v) {
    std::string out = "x";
    content::append_json_number(out, v);
    return out.substr(1);
}

// The observation lines were the JSON library's dumps; programs and pinned outputs compare them
// byte for byte, so every number must come out as the library writes it.
TEST(JsonOut, NumbersComeOutAsTheJsonLibraryWritesThem) {
    const double awkward[] = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.1,
        0.1 + 0.2,
        31.2,
        -0.001,
        1e-3,
        1e-4,
        1e-5,
        1.5e-5,
        123456789.0,
        1e15,
        1e16,
        123456789012345678.0,
        9007199254740993.0,
        1e21,
        1e22,
        1e23, // the library's digits are not the shortest here: 9.999999999999999e+22
        4.35,
        2.675,
        1e-300,
        5e-324,
        2.2250738585072014e-308,
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        static_cast<double>(0.1f),
        static_cast<double>(16777217.0f),
        std::round(static_cast<double>(-73.6185f) * 1000.0) / 1000.0,
        // Thousandths, as the observation rounds its figures, about the fast path's bounds.
        0.001,
        -0.001,
        0.01,
        -0.5,
        7.0,
        99999.999,
        -99999.999,
        100000.0,
        100000.001,
        -100000.001,
        0.0005,
        1.0005,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (const double v : awkward) {
        EXPECT_EQ(written(v), library_dump(v)) << "the double " << v;
    }
}

// Doubles of every size and sign, and the three-decimal values the observation writes.
TEST(JsonOut, RandomDoublesAndThreeDecimalValuesMatchTheLibrary) {
    std::mt19937_64 bits(11);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t b = bits();
        double v = 0;
        static_assert(sizeof v == sizeof b);
        std::memcpy(&v, &b, sizeof v);
        ASSERT_EQ(written(v), library_dump(v)) << "bits " << b;
    }
    std::uniform_real_distribution<float> metres(-5000.0f, 5000.0f);
    for (int i = 0; i < 200000; ++i) {
        const double v = std::round(static_cast<double>(metres(bits)) * 1000.0) / 1000.0;
        ASSERT_EQ(written(v), library_dump(v)) << v;
    }
}

// A line of nested objects and arrays, with every kind of value, is the library's dump of
// the same object, keys in the order written.
TEST(JsonOut, ObjectsAndArraysComeOutAsTheLibraryDumpsThem) {
    std::string line = "kept:";
    content::json_out out(line);
    out.begin_object();
    out.key("frame").integer(120);
    out.key("event").string("observe");
    out.key("status").null();
    out.key("car").begin_object().key("x").number(31.2).key("gear").integer(-1).end_object();
    out.key("ahead").begin_array();
    for (int i = 0; i < 3; ++i) {
        out.begin_array().number(i * 0.5).number(-0.0).end_array();
    }
    out.end_array();
    out.key("empty").begin_array().end_array();
    out.key("none").begin_object().end_object();
    out.key("big").integer(std::numeric_limits<std::int64_t>::min());
    out.key("text").string("tab\there \"quoted\"\\");
    out.key("wrong_way").boolean(false).key("flag").boolean(true);
    out.end_object();

    nlohmann::ordered_json expected;
    expected["frame"] = 120;
    expected["event"] = "observe";
    expected["status"] = nullptr;
    expected["car"] = {{"x", 31.2}, {"gear", -1}};
    expected["ahead"] = nlohmann::ordered_json::array();
    for (int i = 0; i < 3; ++i) {
        expected["ahead"].push_back({i * 0.5, -0.0});
    }
    expected["empty"] = nlohmann::ordered_json::array();
    expected["none"] = nlohmann::ordered_json::object();
    expected["big"] = std::numeric_limits<std::int64_t>::min();
    expected["text"] = "tab\there \"quoted\"\\";
    expected["wrong_way"] = false;
    expected["flag"] = true;
    EXPECT_EQ(line, "kept:" + expected.dump()) << "appended to what the text held";
}

} // namespace
