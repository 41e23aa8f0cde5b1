/*
 * Checks what the garage shows and obeys beyond its buttons: browsing the cars with keys, and the
 * captions and outlines that mark a drift card as owned or in use. Both tests enter through
 * open_garage() and then compare the screen with the progress held in Data_Utility.
 */
#include "content/drift_card_marks.hpp"
#include "content/front_run.hpp"
#include "game/garage/garage_progress.hpp"
#include "game/garage/store_manager.hpp"
#include "game/progress/data_utility.hpp"

#include <gtest/gtest.h>

namespace {

using content::test::front_run;
using velmaro::Data_Utility;

constexpr int bar_frames = 130;

// Waits for the arrow to be reachable, not merely present, because the garage opens under a
// loading overlay. A failed ASSERT here ends only this helper.
void open_garage(front_run& run) {
    run.world().load_scene_now("Store");
    run.frame();
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Next_Vehicle"); }, bar_frames), 0);
}

// Both the name and a text component must match, so an object of the same name without text is
// passed over. A missing text throws and fails the test.
const engine::text& text_named(engine::world& w, const std::string& name) {
    for (const auto& o : w.objects()) {
        if (o->name() == name && o->get<engine::text>() != nullptr) {
            return *o->get<engine::text>();
        }
    }
    throw std::runtime_error("no text " + name);
}

// The steering keys and a pad's shoulder buttons (both read as previous and next) browse the
// cars as the arrows do, and stop where the arrows do.
TEST(GarageLook, PreviousAndNextKeysBrowseTheCars) {
    front_run run("garage_keys");
    open_garage(run);
    ASSERT_EQ(Data_Utility::Current_Player, 0);
    run.key(engine::key::next);
    EXPECT_EQ(Data_Utility::Current_Player, 1);
    run.key(engine::key::next);
    EXPECT_EQ(Data_Utility::Current_Player, 2);
    run.key(engine::key::previous);
    EXPECT_EQ(Data_Utility::Current_Player, 1);
    run.key(engine::key::previous);
    // One press more than there are cars to go back: the first returns from car 1 to car 0, the
    // second must change nothing.
    run.key(engine::key::previous);
    EXPECT_EQ(Data_Utility::Current_Player, 0) << "no arrow before the first car";
}

TEST(GarageLook, DriftCardsMarkWhatTheShownCarOwnsAndDrives) {
    front_run run("garage_drift_marks");
    open_garage(run);
    engine::world& w = run.world();
    auto& garage = *w.find_components<velmaro::Store_Manager>().front();
    ASSERT_GE(run.run_until([&] { return run.button_active("Upgrade_Drift"); }, bar_frames), 0);
    run.press("Upgrade_Drift");
    // One more frame lets the captions catch up with the press before they are read.
    run.frame();
    EXPECT_EQ(text_named(w, "Drift Card 1 Mark Caption").value, "");
    EXPECT_EQ(text_named(w, "Drift Card 2 Mark Caption").value, "");

    // Exactly enough for both upgrades, so neither purchase can fail for lack of cash.
    Data_Utility::Total_Cash = garage.drift_Prices[0] + garage.drift_Prices[1];
    run.press("PurchaseDrift(1)");
    run.frame();
    EXPECT_EQ(text_named(w, "Drift Card 1 Mark Caption").value, "IN USE");
    ASSERT_NE(w.find("Drift Card 1"), nullptr);
    EXPECT_TRUE(w.find("Drift Card 1")->get<engine::outline>()->enabled());
    run.press("PurchaseDrift(2)");
    run.frame();
    EXPECT_EQ(text_named(w, "Drift Card 1 Mark Caption").value, "OWNED");
    EXPECT_FALSE(w.find("Drift Card 1")->get<engine::outline>()->enabled());
    EXPECT_EQ(text_named(w, "Drift Card 2 Mark Caption").value, "IN USE");

    // Another car owns neither.
    EXPECT_EQ(content::drift_mark(1, 1), "");
    EXPECT_EQ(content::drift_mark(1, 2), "");
    EXPECT_EQ(content::drift_mark(0, 2), "IN USE");
}

} // namespace
