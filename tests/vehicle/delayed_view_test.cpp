#include "flat_track.hpp"
#include "vehicle/delayed_view.hpp"

#include <cmath>

namespace {

using vehicle_test::flat_track;

// The view hands back the car as it was a whole number of steps before; until that long has
// passed, the first sight.
TEST(DelayedView, SeesTheCarTheDelayLate) {
    struct row {
        float delay;
        std::size_t steps;
    };
    for (const row r : {row{0, 0}, row{0.15f, 8}, row{0.2f, 10}, row{0.25f, 13}}) {
        SCOPED_TRACE(r.delay);
        flat_track t;
        t.start_engine();
        t.driver->next = {1, 0, 0, 0};
        vehicle::delayed_view view(r.delay);
        EXPECT_EQ(view.delay_steps(), r.steps);
        EXPECT_NEAR(view.delay_seconds(), static_cast<float>(r.steps) * 0.02f, 1e-6f);
        std::vector<float> ys;
        for (int i = 0; i < 30; ++i) {
            ys.push_back(t.car->position().y);
            const vehicle::car_sight& s = view.see(*t.controller);
            const std::size_t seen = i < static_cast<int>(r.steps) ? 0 : i - r.steps;
            ASSERT_FLOAT_EQ(s.position.y, ys[seen]) << "step " << i;
            t.step();
        }
    }
}

// Counter-clockwise positive, from the travel to the nose; nothing at a standstill.
TEST(DelayedView, SlideAngleRunsFromTheTravelToTheNose) {
    struct row {
        engine::vec2 velocity;
        engine::vec2 heading;
        float degrees;
    };
    for (const row r :
         {row{{0, 10}, {0, 1}, 0}, row{{0, 10}, {-1, 1}, 45}, row{{0, 10}, {1, 1}, -45},
          row{{-10, -0.1f}, {1, 0}, 179.43f}, row{{0, 0.1f}, {1, 0}, 0}}) {
        vehicle::car_sight s;
        s.velocity = r.velocity;
        s.heading = r.heading;
        EXPECT_NEAR(s.slide_angle(), r.degrees, 0.01f);
    }
}

} // namespace
