/*
 * Runs single frames of a world and checks the order of their phases, the number of fixed steps
 * that scaled time yields, and how a quit ends the run. A fake physics system and a small
 * component write into one shared journal, and take() hands over what has gathered there, so a
 * comparison covers only the entries since the last one. The other tests read counters and clocks
 * instead.
 */
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace {

using engine_test::WorldTest;

// Records the world steps and event deliveries the frame loop asks for.
class fake_physics : public engine::physics_system {
public:
    explicit fake_physics(std::vector<std::string>& journal) : journal_(&journal) {}
    void step(float seconds) override {
        ++steps;
        // Kept so a test can tell that the step has the fixed length, whatever the time scale.
        last_step_seconds = seconds;
        journal_->push_back("world_step");
    }
    void dispatch_events() override { journal_->push_back("events"); }

    int steps = 0;
    float last_step_seconds = 0;

private:
    std::vector<std::string>* journal_;
};

class phases : public engine::component {
public:
    explicit phases(std::vector<std::string>& journal) : journal_(&journal) {}
    int fixed_steps = 0;

    void start() override {
        journal_->push_back("start");
        // A delay of 0 does not run the call here: in the first frame "delayed" comes after
        // "update".
        invoke("delayed", 0, [this] { journal_->push_back("delayed"); });
        start_routine("routine", stepping());
    }
    void fixed_update() override {
        ++fixed_steps;
        journal_->push_back("fixed_update");
    }
    void update() override { journal_->push_back("update"); }
    void late_update() override { journal_->push_back("late_update"); }

private:
    engine::routine stepping() {
        for (;;) {
            // Suspending before the first entry keeps the routine out of the frame that starts it,
            // so "routine" first shows in the second frame.
            co_await engine::next_frame{};
            journal_->push_back("routine");
        }
    }
    std::vector<std::string>* journal_;
};

TEST_F(WorldTest, OneFrameRunsItsPhasesInOrder) {
    auto physics = std::make_unique<fake_physics>(journal_);
    w_.set_physics(std::move(physics));
    w_.create("o").add<phases>(journal_);
    // Frames of exactly one fixed step each.
    w_.run_frame(engine::fixed_step_seconds);
    // The world step comes before start, so the component misses fixed_update in its first frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"world_step", "events", "start", "update",
                                                "delayed", "late_update"}));
    w_.run_frame(engine::fixed_step_seconds);
    EXPECT_EQ(take(), (std::vector<std::string>{"fixed_update", "world_step", "events", "update",
                                                "routine", "late_update"}));
}

struct fixed_case {
    float time_scale;
    int frames;
    int steps;
};

class FixedSteps : public WorldTest, public testing::WithParamInterface<fixed_case> {};

TEST_P(FixedSteps, FollowScaledTime) {
    const fixed_case k = GetParam();
    auto physics = std::make_unique<fake_physics>(journal_);
    // Taken before the move: ownership passes to the world but the object stays where it is, so p
    // remains usable.
    fake_physics& p = *physics;
    w_.set_physics(std::move(physics));
    auto& c = w_.create("car").add<phases>(journal_);
    w_.run_frame(0); // runs start, so every later step reaches the component
    w_.set_time_scale(k.time_scale);
    frames(k.frames);
    // For example, 300 frames of 1/60 s at scale 0.2 make 1 s of scaled time, which is 50 steps of
    // 0.02 s.
    EXPECT_EQ(p.steps, k.steps);
    EXPECT_EQ(c.fixed_steps, k.steps);
    // With no step made, the field still holds its initial 0.
    EXPECT_FLOAT_EQ(p.last_step_seconds, k.steps > 0 ? engine::fixed_step_seconds : 0);
}

// Frames of 1/60 s: 50 steps a second at scale 1, none at all while paused.
INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         testing::Values(fixed_case{0, 600, 0}, fixed_case{1, 60, 50},
                                         fixed_case{1, 600, 500}, fixed_case{0.5f, 120, 50},
                                         fixed_case{0.2f, 300, 50}),
                         [](const auto& test_case) {
                             return test_support::case_name(
                                 "scale " + test_support::number_text(test_case.param.time_scale) +
                                 " for " + std::to_string(test_case.param.frames) + " frames");
                         });

TEST_F(WorldTest, SlowFrameRunsAtMostTheCappedNumberOfStepsAndDropsTheRest) {
    auto& c = w_.create("car").add<phases>(journal_);
    w_.run_frame(0);
    w_.run_frame(1.0f);
    EXPECT_EQ(c.fixed_steps, engine::max_fixed_steps_per_frame);
    EXPECT_EQ(w_.fixed_steps_last_frame(), engine::max_fixed_steps_per_frame);
    // Had the time beyond the cap been carried over from the slow frame, this one would run more
    // than a single step.
    w_.run_frame(engine::fixed_step_seconds);
    EXPECT_EQ(w_.fixed_steps_last_frame(), 1);
}

TEST_F(WorldTest, ScaledTimeFollowsTheTimeScale) {
    w_.set_time_scale(0.5f);
    w_.run_frame(0.1f);
    EXPECT_FLOAT_EQ(w_.delta_time(), 0.05f);
    EXPECT_FLOAT_EQ(w_.unscaled_delta_time(), 0.1f);
    EXPECT_NEAR(w_.time(), 0.05, 1e-7);
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        w_.set_time_scale(bad);
        EXPECT_EQ(w_.time_scale(), 0.0f) << bad;
    }
    // The loop leaves the scale at 0, so this frame adds nothing to the 0.05 s reached before.
    w_.run_frame(0.1f);
    EXPECT_NEAR(w_.time(), 0.05, 1e-7);
}

class quitter : public engine::component {
public:
    int quits = 0;
    void update() override { world().platform().request_quit(); }
    void on_application_quit() override { ++quits; }
};

// Creates objects while the quit is announced, growing the engine's component list.
class quit_spawner : public engine::component {
public:
    void on_application_quit() override {
        for (int i = 0; i < 64; ++i) {
            world().create("farewell").add<quitter>();
        }
    }
};

TEST_F(WorldTest, QuitEndsTheRunAfterTellingEveryComponent) {
    w_.create("spawner").add<quit_spawner>();
    auto& c = w_.create("o").add<quitter>();
    EXPECT_FALSE(w_.run_frame());
    EXPECT_TRUE(w_.has_quit());
    // c is told once although 64 components join during the announcement, and the reference to it
    // stays good meanwhile.
    EXPECT_EQ(c.quits, 1);
    // A call after the quit returns false without counting a frame.
    EXPECT_FALSE(w_.run_frame());
    EXPECT_EQ(w_.frame_count(), 1u);
}

} // namespace
