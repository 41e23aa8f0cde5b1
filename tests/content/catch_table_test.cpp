/*
 * Runs the first catalogue car through tables of slides at drift levels 0, 1 and 2, and sets
 * limits on spins, peak angles and the number of recoveries. Each level becomes a setup function
 * that the harness applies to a car, and yields one table without the keyboard rule and one with
 * it. The last test also drives the stock car in a straight timing run on a flat track.
 */
#include "content/loading/car_catalog.hpp"
#include "game/level_play/drift_steering.hpp"
#include "vehicle/catch_harness.hpp"

#include <gtest/gtest.h>
#include <iostream>

// The handbrake slide on open ground, caught by a keyboard rule that reacts 0.15-0.25 s late
// or left alone, on the first car of the garage with each drift upgrade as the garage fits it.
namespace {

using namespace vehicle_test;

vehicle::car_spec first_car() {
    return content::load_cars(content::cars_file()).at(0);
}

// The level is captured by value, so the returned setup stays valid after this call ends. The
// table is read when the setup runs, and at() throws then if the level has no entry; a negative
// level becomes a huge index and throws too.
car_setup tier(int drift_level) {
    return [drift_level](vehicle::vehicle_controller& car) {
        const velmaro::steering_entry& e =
            velmaro::drift_steering_table.at(static_cast<std::size_t>(drift_level));
        car.set_stability_assist(e.stability_assist);
        car.set_steer_angles(e.min_angle, e.max_angle);
        car.set_steer_rates(e.min_rate, e.max_rate);
        car.set_slide(e.slide);
    };
}

struct tier_tables {
    std::vector<catch_row> hands_off;
    std::vector<catch_row> reactive;
};

// The last argument of catch_table chooses the rule: false leaves the car alone, true lets the
// keys react. Both tables are printed even when the checks pass, so a retune can be compared by
// eye.
tier_tables tables_of(int drift_level) {
    const vehicle::car_spec car = first_car();
    tier_tables t{catch_table(car, tier(drift_level), false),
                  catch_table(car, tier(drift_level), true)};
    std::cout << car.name << ", drift level " << drift_level << ", hands off:\n"
              << grid(t.hands_off) << car.name << ", drift level " << drift_level << ", reactive:\n"
              << grid(t.reactive);
    return t;
}

bool taps_hard(const catch_row& row) {
    return row.c.tap_seconds > 0.15f;
}

TEST(CatchTable, StockCarSlidesALittleAndCatchesItself) {
    const tier_tables t = tables_of(0);
    // Loops over pointers rather than copies so that the address can tell the tables apart below:
    // the peak angle is demanded only of the hands-off rows.
    for (const auto* rows : {&t.hands_off, &t.reactive}) {
        for (const catch_row& row : *rows) {
            SCOPED_TRACE(describe({row}));
            EXPECT_FALSE(row.r.spun);
            if (taps_hard(row) && row.c.kmh <= 100) {
                EXPECT_TRUE(row.r.scored());
                if (rows == &t.hands_off) {
                    EXPECT_GT(row.r.peak_angle, 15);
                }
            }
        }
    }
    EXPECT_GE(recovered_count(t.reactive), 30) << describe(t.reactive);
}

TEST(CatchTable, FirstUpgradeSwingsWideAndTheKeysCatchIt) {
    const tier_tables t = tables_of(1);
    for (const catch_row& row : t.hands_off) {
        SCOPED_TRACE(describe({row}));
        if (taps_hard(row)) {
            EXPECT_GT(row.r.peak_angle, 25);
        }
    }
    for (const catch_row& row : t.reactive) {
        SCOPED_TRACE(describe({row}));
        EXPECT_LE(row.r.swings_after_catch, 2);
    }
    EXPECT_GE(recovered_count(t.reactive), 33) << describe(t.reactive);
    // Ties the two tables together: if 28 hands-off slides recover, the reactive table needs 34,
    // more than the fixed floor of 33.
    EXPECT_GE(recovered_count(t.reactive), recovered_count(t.hands_off) + 6)
        << describe(t.hands_off);
}

TEST(CatchTable, AssistedUpgradeCatchesWithTheKeys) {
    const tier_tables t = tables_of(2);
    EXPECT_GE(recovered_count(t.reactive), 33) << describe(t.reactive);
}

// The first car stays quick off the line and lively: stock, a tap at 80 km/h with the steer
// held swings its tail well out.
TEST(CatchTable, FirstCarPullsAwayBrisklyAndSwingsItsTail) {
    const vehicle::car_spec car = first_car();
    flat_track t(car);
    tier(0)(*t.controller);
    t.start_engine();
    t.driver->next = {1, 0, 0, 0};
    int steps = 0;
    // Stays at -1 until the first step at 60 or more, so a car that never gets there fails the
    // check above 0 instead of passing as quick. The step cap ends the loop for a car that cannot
    // reach 100.
    float to_60 = -1;
    while (t.controller->speed() < 100 && steps < 1000) {
        t.step();
        ++steps;
        if (to_60 < 0 && t.controller->speed() >= 60) {
            to_60 = static_cast<float>(steps) * engine::fixed_step_seconds;
        }
    }
    EXPECT_GT(to_60, 0);
    EXPECT_LE(to_60, 3.0f);
    EXPECT_LE(static_cast<float>(steps) * engine::fixed_step_seconds, 6.0f);
    const catch_result r = run_catch(car, tier(0), {80, 0.2f, std::nullopt, true});
    EXPECT_GT(r.peak_angle, 20);
    EXPECT_FALSE(r.spun);
}

} // namespace
