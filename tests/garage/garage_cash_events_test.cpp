/*
 * Checks that a change of the cash sends one "cash" event with the new total and the signed
 * difference, and that a refused or free action sends none. Each case is an action on the garage
 * and the events expected from it, in order. The event sink is installed after the garage is open
 * and the cash is set to 1500, so the recording starts with the action itself.
 */
#include "garage/garage_fixture.hpp"
#include "support/case_name.hpp"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace garage_test {
namespace {

using velmaro::Data_Utility;

// The defaulted comparison lets a whole list of events be compared at once, so a surplus or
// missing event fails as well as a wrong number.
struct cash_event {
    std::int64_t total;
    std::int64_t change;
    bool operator==(const cash_event&) const = default;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct cash_change {
    const char* name;
    std::function<void(velmaro::Store_Manager&)> make;
    std::vector<cash_event> expected;
};

// Car 1 shown (price 1000, drift level 1 at 300) with 1500 cash.
class GarageCashEventsTest : public garage_fixture,
                             public ::testing::WithParamInterface<cash_change> {
protected:
    void SetUp() override {
        garage_fixture::SetUp();
        open_garage();
        store_->Next_Vehicle();
        Data_Utility::Total_Cash = 1500;
        w_.events().set_sink(
            [this](std::string_view event, std::initializer_list<engine::event_field> fields) {
                if (event != "cash") {
                    return;
                }
                // A total of -1 marks an event that came without that field; no expected event has
                // it.
                cash_event e{-1, 0};
                // A field with another key than "total" is taken as the change, and a value that
                // is not a 64-bit integer makes std::get throw.
                for (const auto& f : fields) {
                    (f.key == "total" ? e.total : e.change) = std::get<std::int64_t>(f.value);
                }
                events_.push_back(e);
            });
    }
    // The sink captures this and the world belongs to the base fixture, which outlives events_, so
    // the sink is dropped before the members go.
    void TearDown() override { w_.events().set_sink({}); }

    std::vector<cash_event> events_;
};

TEST_P(GarageCashEventsTest, EveryChangeOfTheCashIsOneEvent) {
    GetParam().make(*store_);
    EXPECT_EQ(events_, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GarageCashEventsTest,
    ::testing::Values(cash_change{"buying_a_car",
                                  [](velmaro::Store_Manager& s) { s.Purchase_Vehicle(); },
                                  {{500, -1000}}},
                      cash_change{"buying_a_drift_upgrade",
                                  [](velmaro::Store_Manager& s) { s.PurchaseDrift(1); },
                                  {{1200, -300}}},
                      cash_change{
                          "a_watched_video",
                          [](velmaro::Store_Manager&) { velmaro::Store_Manager::Grant_Rewarded(); },
                          {{2500, 1000}}},
                      cash_change{"choosing_an_owned_drift_level_pays_nothing",
                                  [](velmaro::Store_Manager& s) {
                                      // The first call buys, 1500 - 300 = 1200; the second finds
                                      // the level owned and just selects it.
                                      s.PurchaseDrift(1);
                                      s.PurchaseDrift(1);
                                  },
                                  {{1200, -300}}},
                      cash_change{"too_little_cash_changes_nothing",
                                  [](velmaro::Store_Manager& s) {
                                      // 1500 - 1000 = 500, then 500 - 300 = 200.
                                      s.Purchase_Vehicle();
                                      s.PurchaseDrift(1);
                                      s.PurchaseDrift(2); // 400 with 200 left
                                  },
                                  {{500, -1000}, {200, -300}}}),
    test_support::named_by<&cash_change::name>{});

} // namespace
} // namespace garage_test
