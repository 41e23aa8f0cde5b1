#include "vehicle/tyre_model.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A rear tyre rolling forward at 20 m/s and sliding sideways at 4 (11 degrees, past the peak),
// under 3000 N: its grip limit is 3000 N.
vehicle::tyre_output rear_tyre(float drive_force, float side_share) {
    vehicle::tyre_input in;
    in.contact_velocity = {4, 20};
    in.heading = {0, 1};
    in.right = {1, 0};
    in.load = 3000;
    in.drive_force = drive_force;
    in.side_share = side_share;
    in.carried_mass = 300;
    in.step_seconds = 0.02f;
    return vehicle::tyre_force(vehicle::tyre_params{}, in);
}

// A tyre with less side share keeps all its grip for the drive and gives the rest sideways from
// what the drive leaves of its smaller share: the throttle takes the side grip away sooner.
TEST(TyreModel, SideShareLimitsTheSideGripButNotTheDrive) {
    struct row {
        float drive;      // N
        float side_share; // of the grip
        float along;      // N the tyre pushes along its heading
        float side;       // N across it, against the slide
    };
    const float curve = 1 - 0.15f * (11.31f - 8.5f) / 17; // past the peak, falling to the slide
    for (const row r : {row{0, 1, 0, 3000 * curve}, row{0, 0.6f, 0, 1800 * curve},
                        row{2100, 1, 2100, std::sqrt(3000.0f * 3000 - 2100 * 2100) * curve},
                        row{2100, 0.6f, 2100, 0},
                        row{1200, 0.6f, 1200, std::sqrt(1800.0f * 1800 - 1200 * 1200) * curve}}) {
        SCOPED_TRACE(testing::Message() << r.drive << " N at " << r.side_share);
        const vehicle::tyre_output out = rear_tyre(r.drive, r.side_share);
        EXPECT_NEAR(out.force.y, r.along, 1.0f);
        EXPECT_NEAR(-out.force.x, r.side, 5.0f);
    }
}

} // namespace
