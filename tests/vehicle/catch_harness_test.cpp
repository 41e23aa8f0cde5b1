#include "vehicle/catch_harness.hpp"

namespace {

using namespace vehicle_test;

// The rule counter-steers the delay after the slide it sees passes 10 degrees, against it, and
// lets go the delay after it falls under 5; otherwise it holds a little throttle.
TEST(CatchHarness, ReactiveRuleActsOnTheSlideItSawTheDelayBefore) {
    for (const float delay : catch_delays) {
        SCOPED_TRACE(delay);
        flat_track t(test_car());
        t.start_engine();
        ASSERT_TRUE(t.reach(90));
        reactive_rule rule(delay);
        const auto steps = static_cast<int>(rule.view.delay_steps());
        std::vector<float> slides;
        std::vector<vehicle::driver_inputs> keys;
        t.driver->next = {0, -1, 0, 1}; // handbrake and full left: the nose swings left
        for (int i = 0; i < 150; ++i) {
            slides.push_back(vehicle::car_sight::of(*t.controller).slide_angle());
            keys.push_back(rule.drive(*t.controller));
            if (i == 25) {
                t.driver->next = {};
            }
            t.step();
        }
        const auto first_past = std::find_if(
            slides.begin(), slides.end(), [](float a) { return std::abs(a) > counter_on_angle; });
        ASSERT_NE(first_past, slides.end());
        const auto at = static_cast<int>(first_past - slides.begin());
        ASSERT_GT(*first_past, 0) << "the nose is left of the travel";
        for (int i = 0; i < at + steps; ++i) {
            EXPECT_EQ(keys[i].steer, 0) << i;
            EXPECT_FLOAT_EQ(keys[i].throttle, catch_throttle) << i;
        }
        EXPECT_EQ(keys[at + steps].steer, 1) << "full right, against the slide";
        EXPECT_EQ(keys[at + steps].throttle, 0);
    }
}

} // namespace
