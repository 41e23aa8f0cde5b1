/*
 * Tests engine::smooth_damp, which moves a value towards a target and keeps its speed in a
 * variable the caller passes in again on each step. The tests feed each result back in as the next
 * position and check the speed of approach, the absence of overshoot and the behaviour at extreme
 * frame times.
 */
#include "engine/camera.hpp"
#include "support/case_name.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float frame = 1.0f / 60.0f;

struct glide_case {
    float from;
    float to;
    float smooth_time;
    float dt;
};

class SmoothDampGlide : public testing::TestWithParam<glide_case> {};

// A critically damped glide from rest covers about 60% of the way in smooth_time, 90% in
// twice that and arrives within 2% in three times that, moving towards the target only.
TEST_P(SmoothDampGlide, ConvergesInAboutSmoothTimeWithoutOvershoot) {
    const glide_case k = GetParam();
    const float distance = std::fabs(k.to - k.from);
    float x = k.from;
    float velocity = 0;
    // Indexed by multiples of smooth_time, 1 to 3.
    float remaining_at[4] = {};
    // Rounded, since the float quotient may fall just below a whole number. For 0.3 s at 60 frames
    // a second this gives 54 steps, with samples taken at 18, 36 and 54.
    const int steps = static_cast<int>(std::lround(3 * k.smooth_time / k.dt));
    for (int i = 1; i <= steps; ++i) {
        const float next = engine::smooth_damp(x, k.to, velocity, k.smooth_time, k.dt);
        ASSERT_LE(std::fabs(k.to - next), std::fabs(k.to - x)) << "moved away at step " << i;
        ASSERT_TRUE(k.to > k.from ? next <= k.to : next >= k.to) << "overshot at step " << i;
        x = next;
        for (int m = 1; m <= 3; ++m) {
            if (i == std::lround(m * k.smooth_time / k.dt)) {
                remaining_at[m] = std::fabs(k.to - x) / distance;
            }
        }
    }
    EXPECT_LT(remaining_at[1], 0.5f);
    EXPECT_GT(remaining_at[1], 0.25f);
    EXPECT_LT(remaining_at[2], 0.12f);
    EXPECT_LT(remaining_at[3], 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Glides, SmoothDampGlide,
    testing::Values(glide_case{0, 10, 0.3f, frame}, glide_case{10, -5, 0.3f, frame},
                    glide_case{0, 100, 1.0f, frame}, glide_case{-2, 2, 0.1f, frame},
                    glide_case{0, 10, 0.3f, 0.02f}, glide_case{0, 10, 0.3f, 0.05f}),
    [](const auto& test_case) {
        const glide_case& c = test_case.param;
        using test_support::number_text;
        // The step length is named only where it differs from the usual frame, which keeps the 0
        // to 10 cases apart.
        return test_support::case_name(
            "from " + number_text(c.from) + " to " + number_text(c.to) + " in " +
            number_text(c.smooth_time) + " s" +
            (c.dt == frame ? std::string() : " in steps of " + number_text(c.dt)));
    });

TEST(SmoothDamp, FastApproachStopsOnTheTargetInsteadOfOvershooting) {
    for (float direction : {1.0f, -1.0f}) {
        // At 500 units a second one frame covers about 8.3, far beyond a target 1 away. The result
        // must be the target itself and the velocity zero, or the next step would carry on past
        // it.
        float velocity = 500 * direction;
        const float x = engine::smooth_damp(0, 1 * direction, velocity, 0.3f, frame);
        EXPECT_EQ(x, 1 * direction);
        EXPECT_EQ(velocity, 0);
    }
}

TEST(SmoothDamp, ZeroFrameTimeAndAtTargetStayPut) {
    float velocity = 0;
    EXPECT_EQ(engine::smooth_damp(3, 10, velocity, 0.3f, 0), 3);
    EXPECT_EQ(velocity, 0);
    EXPECT_EQ(engine::smooth_damp(10, 10, velocity, 0.3f, frame), 10);
    EXPECT_EQ(velocity, 0);
}

TEST(SmoothDamp, LongFramesStayStable) {
    float x = 0;
    float velocity = 0;
    for (int i = 0; i < 20; ++i) {
        // The frame is 20 times as long as smooth_time.
        x = engine::smooth_damp(x, 10, velocity, 0.05f, 1.0f);
        ASSERT_TRUE(std::isfinite(x));
        ASSERT_LE(x, 10);
    }
    EXPECT_NEAR(x, 10, 1e-3);
}

TEST(SmoothDamp, VectorFormGlidesEachAxis) {
    engine::vec3 x{0, 0, -10};
    engine::vec3 velocity;
    const engine::vec3 target{5, -5, -10};
    // 180 frames are 3 s, ten times smooth_time. The z axis starts on its target and must not move
    // at all.
    for (int i = 0; i < 180; ++i) {
        x = engine::smooth_damp(x, target, velocity, 0.3f, frame);
    }
    EXPECT_NEAR(x.x, 5, 1e-3);
    EXPECT_NEAR(x.y, -5, 1e-3);
    EXPECT_EQ(x.z, -10);
}

} // namespace
