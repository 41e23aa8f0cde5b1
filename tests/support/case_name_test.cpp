/*
 * Checks the naming rules against a table of texts, then number_text alone and joined with
 * case_name. The table holds the awkward inputs: a minus before a letter, a trailing point and
 * signs in a row.
 */
#include "support/case_name.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(CaseName, RunsTheWordsTogetherCapitalised) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {{"buying a car", "BuyingACar"},
                 {"buying_a_car", "BuyingACar"},
                 {"flags: first, 12 flags", "FlagsFirst12Flags"},
                 {"HTTPX://example.com", "HTTPXExampleCom"},
                 {"after 0.22 s", "After0p22S"},
                 {"wait -1", "WaitMinus1"},
                 {"wait-for Tap_ToContinue", "WaitForTapToContinue"},
                 {"drive steer=-NaN", "DriveSteerNaN"},
                 {"a.b 1.", "AB1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(test_support::case_name(c.text), c.name) << c.text;
    }
}

TEST(CaseName, NumbersReadAsTheyAreWritten) {
    EXPECT_EQ(test_support::number_text(0.22f), "0.22");
    EXPECT_EQ(test_support::number_text(1.0f), "1");
    EXPECT_EQ(test_support::number_text(-5.0f), "-5");
    // The text is "from -2.5 to 2": the minus follows a space, and the point stands between
    // digits.
    EXPECT_EQ(test_support::case_name("from " + test_support::number_text(-2.5f) + " to 2"),
              "FromMinus2p5To2");
}

} // namespace
