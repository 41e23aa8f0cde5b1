/*
 * Runs the same failed-save check over two garage changes, a car purchase and a drift upgrade,
 * described as data by garage_change. The save location is blocked, the change is made, and the
 * test checks the in-memory state, the displayed cash and the unsaved notice. Then the location is
 * unblocked and another garage operation triggers a save, which has to carry the earlier change to
 * disk. SetUp leaves every case on car 1 with 1500 cash, so the expected balances follow from that
 * sum.
 */
#include "garage/garage_fixture.hpp"
#include "support/blocked_save.hpp"
#include "support/case_name.hpp"

#include <functional>

namespace garage_test {
namespace {

using velmaro::Data_Utility;

constexpr const char* unsaved = "Progress could not be saved!";

// Each change the garage makes, with the message line it shows and what it changed.
struct garage_change {
    const char* name;
    std::function<void(velmaro::Store_Manager&)> make;
    // Returns a reference, so a lambda stored here needs its explicit reference return type: a
    // deduced one would return a copy, and the caller would be left with a dangling reference.
    std::function<const std::string&(velmaro::Store_Manager&)> message;
    // Judges both the in-memory state and the decoded save file, so the two must satisfy the same
    // condition.
    std::function<bool(const velmaro::player_data&)> holds;
};

class GarageFailedSaveTest : public garage_fixture,
                             public ::testing::WithParamInterface<garage_change> {
protected:
    void SetUp() override {
        garage_fixture::SetUp();
        open_garage();
        store_->Next_Vehicle(); // car 1, price 1000, drift level 1 at 300
        // With 1500 in hand the car leaves 1500 - 1000 = 500 and the upgrade leaves 1500 - 300 =
        // 1200.
        Data_Utility::Total_Cash = 1500;
        store_->show_Cash();
    }
};

TEST_P(GarageFailedSaveTest, KeepsTheChangeInMemoryTellsThePlayerAndSavesItLater) {
    const garage_change& change = GetParam();
    // Blocking has to precede the change, since the purchase itself tries to save.
    test_support::block_save(save_path().parent_path());
    change.make(*store_);

    EXPECT_FALSE(progress_->progress_saved());
    EXPECT_EQ(change.message(*store_), unsaved) << "no success is claimed";
    EXPECT_EQ(velmaro::unsaved_progress_notice(), unsaved);
    // Copies the static progress values into the struct that decoding yields, so one predicate
    // serves memory and file.
    velmaro::player_data memory;
    memory._p.assign(Data_Utility::_Player.begin(), Data_Utility::_Player.end());
    memory.PD.assign(Data_Utility::_PlayerDrift.begin(), Data_Utility::_PlayerDrift.end());
    memory.t_C = Data_Utility::Total_Cash;
    memory.PCD = Data_Utility::PlayerCurrentDrift;
    EXPECT_TRUE(change.holds(memory)) << "the change stays in memory, not reloaded over";
    EXPECT_EQ(store_->Cash_text->value, std::to_string(Data_Utility::Total_Cash));

    test_support::unblock_save(save_path().parent_path());
    // Moving to another car must leave the checked entries alone, because the predicate is applied
    // again to the file written here.
    store_->Next_Vehicle(); // the next change saves again
    EXPECT_TRUE(progress_->progress_saved());
    EXPECT_EQ(velmaro::unsaved_progress_notice(), "");
    EXPECT_TRUE(change.holds(saved())) << "the next save writes what was kept";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GarageFailedSaveTest,
    ::testing::Values(
        garage_change{"buying_a_car", [](velmaro::Store_Manager& s) { s.Purchase_Vehicle(); },
                      [](velmaro::Store_Manager& s) -> const std::string& {
                          return s.Not_Enough_Cash->value;
                      },
                      [](const velmaro::player_data& d) { return d._p[1] == 1 && d.t_C == 500; }},
        garage_change{
            "buying_a_drift_upgrade", [](velmaro::Store_Manager& s) { s.PurchaseDrift(1); },
            [](velmaro::Store_Manager& s) -> const std::string& { return s.purchased_text->value; },
            [](const velmaro::player_data& d) {
                return d.PD[4] == 1 && d.PCD == 1 && d.t_C == 1200;
            }}),
    test_support::named_by<&garage_change::name>{});

} // namespace
} // namespace garage_test
