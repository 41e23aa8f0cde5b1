#include "engine/render/adaptive_quality.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::render::adaptive_quality;

constexpr double frame_s = 1.0 / 60;

// Runs frames of 60 Hz for `seconds`, each taking what frame_ms says for its number, and
// returns the times (to the frame) and levels of every lowering.
struct change {
    int frame;
    int level;
    bool operator==(const change&) const = default;
};

template <class FrameMs>
std::vector<change> run(adaptive_quality& q, int& level, double seconds, FrameMs frame_ms) {
    std::vector<change> changes;
    const int frames = static_cast<int>(seconds / frame_s);
    for (int i = 1; i <= frames; ++i) {
        if (const auto lower = q.frame_done(i * frame_s, frame_ms(i), level)) {
            level = *lower;
            changes.push_back({i, level});
        }
    }
    return changes;
}

TEST(AdaptiveQuality, LowersOneStepAtMostEveryFiveSecondsWhileTheMedianIsOverBudget) {
    adaptive_quality q({true, 16.7});
    int level = 5;
    const auto changes = run(q, level, 16, [](int) { return 20.0; });
    // 5 s after the first frame, then every 5 s.
    EXPECT_EQ(changes, (std::vector<change>{{301, 4}, {601, 3}, {901, 2}}));
    EXPECT_EQ(q.last_change(), "Drawing quality lowered to 2: the median frame of the last "
                               "second took 20 ms, over the budget of 16.7 ms");
}

TEST(AdaptiveQuality, KeepsTheQualityWhenItShould) {
    const struct {
        const char* what;
        engine::render::adaptive_quality_settings settings;
        int level;
        double (*frame_ms)(int);
    } cases[] = {
        {"frames within the budget", {true, 16.7}, 5, [](int) { return 16.0; }},
        // One frame in three takes 100 ms: the mean is over the budget, the median is not.
        {"spikes", {true, 16.7}, 5, [](int i) { return i % 3 == 0 ? 100.0 : 8.0; }},
        {"turned off", {false, 16.7}, 5, [](int) { return 50.0; }},
        {"already the lowest", {true, 16.7}, 0, [](int) { return 50.0; }},
        {"a budget of its own", {true, 33.4}, 3, [](int) { return 30.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        adaptive_quality q(c.settings);
        int level = c.level;
        EXPECT_TRUE(run(q, level, 20, c.frame_ms).empty());
        EXPECT_EQ(level, c.level);
    }
}

// The median is of the last second alone: slow frames before it do not count.
TEST(AdaptiveQuality, JudgesTheLastSecondOnly) {
    adaptive_quality q({true, 16.7});
    int level = 5;
    // Slow for the first 4 s, then fast: at 5 s the last second is fast.
    EXPECT_TRUE(run(q, level, 7, [](int i) { return i < 240 ? 40.0 : 10.0; }).empty());
}

} // namespace
