/*
 * Drives the Store scene through front_run as a player would, by keys and named presses, and
 * checks what the garage then shows. Each test starts a run of its own and passes the menu with
 * open_garage, so the garage's buttons are there before anything is pressed. The checks read the
 * resulting state from the world's objects and from Data_Utility, whose members used here are
 * static and so hold one value for the whole program.
 */
#include "content/front_run.hpp"
#include "content/scenes/showroom.hpp"
#include "content/ui/drift_card_marks.hpp"
#include "engine/render/world_view.hpp"
#include "engine/rigid_body.hpp"
#include "game/garage/garage_progress.hpp"
#include "game/garage/store_manager.hpp"
#include "game/progress/data_utility.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using content::test::front_run;
using velmaro::Data_Utility;

constexpr int bar_frames = 130;

// run_until gives a negative number when the condition is not met in time. A failed ASSERT here
// only returns from this helper; the calling test still goes on.
void open_garage(front_run& run) {
    run.world().load_scene_now("Store");
    run.frame();
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Next_Vehicle"); }, bar_frames), 0);
}

// Takes the first object of that name that also carries a text, passing over others of the same
// name. Throwing on none lets the function return a reference and ends the test with the missing
// name.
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
    // The second press comes at car 0 already and must leave the index there instead of taking it
    // below zero.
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
    run.frame();
    EXPECT_EQ(text_named(w, "Drift Card 1 Mark Caption").value, "");
    EXPECT_EQ(text_named(w, "Drift Card 2 Mark Caption").value, "");

    // Exactly the two prices together, so buying the first still leaves enough for the second,
    // whose button must then read BUY.
    Data_Utility::Total_Cash = garage.drift_Prices[0] + garage.drift_Prices[1];
    run.press("PurchaseDrift(1)");
    run.frame();
    EXPECT_EQ(text_named(w, "Drift Card 1 Mark Caption").value, "IN USE");
    // Pairs the caption with whether the button can be pressed. A button that is not found gives
    // false, as the null test comes before the dereference.
    const auto offer = [&](const char* card) {
        const engine::game_object* b = w.find(std::string("Buy Drift ") + card);
        return std::make_pair(text_named(w, std::string("Buy Drift ") + card + " caption").value,
                              b != nullptr && b->get<engine::button>()->interactable);
    };
    EXPECT_EQ(offer("1"), std::make_pair(std::string("FITTED"), false))
        << "the upgrade the car drives with offers nothing to buy";
    EXPECT_EQ(offer("2"), std::make_pair(std::string("BUY"), true));
    ASSERT_NE(w.find("Drift Card 1"), nullptr);
    EXPECT_TRUE(w.find("Drift Card 1")->get<engine::outline>()->enabled());
    // Buying the second upgrade moves the use to it; the first stays owned and can be chosen
    // again.
    run.press("PurchaseDrift(2)");
    run.frame();
    EXPECT_EQ(text_named(w, "Drift Card 1 Mark Caption").value, "OWNED");
    EXPECT_FALSE(w.find("Drift Card 1")->get<engine::outline>()->enabled());
    EXPECT_EQ(text_named(w, "Drift Card 2 Mark Caption").value, "IN USE");
    EXPECT_EQ(offer("1"), std::make_pair(std::string("USE"), true));
    EXPECT_EQ(offer("2"), std::make_pair(std::string("FITTED"), false));

    // Another car owns neither.
    EXPECT_EQ(content::drift_mark(1, 1), "");
    EXPECT_EQ(content::drift_mark(1, 2), "");
    EXPECT_EQ(content::drift_mark(0, 2), "IN USE");
}

// The level select is a screen of its own: the garage hides and the showroom behind it does
// not show through.
TEST(GarageLook, TheLevelSelectHidesTheGarage) {
    front_run run("garage_level_select");
    open_garage(run);
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
    run.press("Start_");
    const engine::game_object* panel = run.world().find("Level Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(run.world().find("Garage Panel"), nullptr) << "the garage is hidden";
    const engine::rect area = panel->get<engine::ui_rect>()->absolute();
    EXPECT_TRUE(area.x <= 0 && area.y <= 0 && area.width >= engine::layout_width &&
                area.height >= engine::layout_height);
    EXPECT_EQ(panel->get<engine::image>()->color.a, 1.0f) << "nothing shows through";
}

// Clamping the centre to the rectangle gives the rectangle's nearest point, and comparing squares
// saves a root. Touching does not count: for a rectangle from 0 to 10 both ways, centre 13, 14 and
// radius 5, the nearest point is 10, 10 and 9 + 16 = 25 is not below 25.
bool rect_meets_circle(engine::rect r, engine::vec2 c, float radius) {
    const float x = std::clamp(c.x, r.x, r.x + r.width);
    const float y = std::clamp(c.y, r.y, r.y + r.height);
    return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) < radius * radius;
}

// Whichever car the garage shows, its arrows stand in the gaps between the turntables.
TEST(GarageLook, TheArrowsNeverCoverACarsPicture) {
    front_run run("garage_arrows");
    open_garage(run);
    engine::world& w = run.world();
    const auto cameras = w.find_components<engine::camera>();
    ASSERT_EQ(cameras.size(), 1u) << "the garage camera alone";
    const auto cars = w.find_components<engine::rigid_body>();
    ASSERT_GE(cars.size(), 2u);
    for (std::size_t shown = 0; shown < cars.size(); ++shown) {
        run.frames(120); // the camera's glide to the car
        const engine::render::world_view view(*cameras.front());
        for (const char* arrow : {"Previous Car", "Next Car"}) {
            const engine::game_object* a = w.find(arrow);
            if (a == nullptr) {
                continue; // none before the first car or after the last
            }
            const engine::rect area = a->get<engine::ui_rect>()->absolute();
            for (const engine::rigid_body* car : cars) {
                const engine::vec3 at = car->object().position();
                // Both shapes must be in layout units: the car's position goes through to_layout
                // and the turntable's radius is multiplied by the same view's scale.
                EXPECT_FALSE(rect_meets_circle(area, view.to_layout({at.x, at.y}),
                                               content::showroom_turntable_radius * view.scale()))
                    << arrow << " over " << car->object().name() << " with car " << shown
                    << " shown";
            }
        }
        run.key(engine::key::next);
    }
}

} // namespace
