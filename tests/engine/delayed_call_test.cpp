/*
 * Checks calls scheduled with a delay: the frame they run on, their order, and what holds, cancels
 * or drops them. The timed component records how often and on which frame its call ran, while the
 * tests step the world by counted frames. Delays run on scaled game time, so the time scale moves
 * the expected frame.
 */
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace {

using engine_test::WorldTest;

// A number the frame count will not reach, so a call that has not run cannot be mistaken for one
// that ran on an early frame.
constexpr unsigned long long never = ~0ULL;

class timed : public engine::component {
public:
    unsigned long long called_at = never;
    int calls = 0;
    int routine_steps = 0;

    // The name is the key by which the tests ask about the call or cancel it.
    void schedule(float seconds) {
        invoke("find_FinishLine", seconds, [this] {
            ++calls;
            called_at = world().frame_count();
        });
    }

    // Never ends by itself: it counts a step and then waits for the next frame.
    engine::routine ticking() {
        for (;;) {
            ++routine_steps;
            co_await engine::next_frame{};
        }
    }
};

struct delay_case {
    float seconds;
    float time_scale;
    // The expected frame, counted from 1: seconds * 60 / time_scale, rounded up. 0.22 s gives 13.2
    // and so frame 14, 1 s at scale 0.2 gives frame 300, and a delay of 0 still waits for frame 1.
    unsigned long long frame;
};

class DelayedCallTiming : public WorldTest, public testing::WithParamInterface<delay_case> {};

TEST_P(DelayedCallTiming, RunsOnTheFirstFrameWhoseScaledTimeHasCome) {
    const delay_case k = GetParam();
    auto& c = w_.create("o").add<timed>();
    w_.set_time_scale(k.time_scale);
    c.schedule(k.seconds);
    // Stops one frame short, so that a call coming early fails here and one coming late fails
    // after the next frame.
    frames(static_cast<int>(k.frame) - 1);
    EXPECT_EQ(c.calls, 0);
    EXPECT_TRUE(c.is_invoking("find_FinishLine"));
    frames(1);
    EXPECT_EQ(c.called_at, k.frame);
    EXPECT_FALSE(c.is_invoking("find_FinishLine"));
    // More frames show that the call runs once and does not repeat.
    frames(5);
    EXPECT_EQ(c.calls, 1);
}

// Frames of 1/60 s; the level's 0.1 s and 0.22 s start-up calls and the tracker's 1 s call.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallTiming,
                         testing::Values(delay_case{0.1f, 1, 6}, delay_case{0.22f, 1, 14},
                                         delay_case{1, 1, 60}, delay_case{1, 0.5f, 120},
                                         delay_case{1, 0.2f, 300}, delay_case{0, 1, 1}),
                         [](const auto& test_case) {
                             return test_support::case_name(
                                 "after " + test_support::number_text(test_case.param.seconds) +
                                 " s at scale " +
                                 test_support::number_text(test_case.param.time_scale));
                         });

TEST_F(WorldTest, TimeScaleZeroHoldsDelayedCallsWhileRoutinesAdvance) {
    auto& c = w_.create("o").add<timed>();
    c.schedule(0.5f);
    c.start_routine("tick", c.ticking());
    frames(10);
    w_.set_time_scale(0);
    frames(200);
    EXPECT_EQ(c.calls, 0);
    EXPECT_TRUE(c.is_invoking("find_FinishLine"));
    // One step more than the 10 + 200 frames run, so the routine missed none of the 200 at scale
    // zero.
    EXPECT_EQ(c.routine_steps, 211);
    w_.set_time_scale(1);
    // 0.5 s is 30 frames. Ten passed before the stop, so twenty remain: nineteen are not enough,
    // and the call comes on frame 10 + 200 + 20 = 230.
    frames(19);
    EXPECT_EQ(c.calls, 0);
    frames(1);
    EXPECT_EQ(c.called_at, 230u);
}

TEST_F(WorldTest, CancelledDelayedCallNeverRuns) {
    auto& c = w_.create("o").add<timed>();
    auto& other = w_.create("other").add<timed>();
    c.schedule(0.1f);
    other.schedule(0.1f);
    // Cancels by name on this component only; the other object's call of the same name still runs.
    c.cancel_invoke("find_FinishLine");
    EXPECT_FALSE(c.is_invoking("find_FinishLine"));
    frames(20);
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(other.calls, 1);
}

// A call scheduled from a delayed call waits for a later frame, even with no delay.
TEST_F(WorldTest, DelayedCallScheduledByADelayedCallRunsNextFrame) {
    auto& c = w_.create("o").add<timed>();
    std::vector<unsigned long long> frames_seen;
    c.invoke("outer", 0, [&] {
        frames_seen.push_back(w_.frame_count());
        c.invoke("inner", 0, [&] { frames_seen.push_back(w_.frame_count()); });
    });
    frames(3);
    EXPECT_EQ(frames_seen, (std::vector<unsigned long long>{1, 2}));
}

TEST_F(WorldTest, DelayedCallsRunInDueOrder) {
    auto& c = w_.create("o").add<timed>();
    std::string order;
    c.invoke("late", 0.05f, [&] { order += "late "; });
    c.invoke("early", 0.01f, [&] { order += "early "; });
    // Due at the same time as "late" and scheduled after it, so it runs after it. The four frames
    // below cover the 0.05 s, which is three frames long.
    c.invoke("tie", 0.05f, [&] { order += "tie "; });
    frames(1);
    frames(1);
    frames(1);
    frames(1);
    EXPECT_EQ(order, "early late tie ");
}

TEST_F(WorldTest, ThrowingDelayedCallIsLoggedAndTheOthersRun) {
    auto& c = w_.create("Lap_System").add<timed>();
    c.invoke("boom", 0, [] { throw std::runtime_error("no finish line"); });
    // Due on the same frame as the throwing call and scheduled after it, so it runs only if the
    // exception stays within its own call.
    c.schedule(0);
    frames(2);
    EXPECT_EQ(w_.log().count("Lap_System: boom failed: no finish line", engine::log_level::error),
              1);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(w_.frame_count(), 2u);
}

TEST_F(WorldTest, DelayedCallsOfADestroyedObjectAreDropped) {
    auto& obj = w_.create("o");
    auto& c = obj.add<timed>();
    c.schedule(0.1f);
    obj.destroy();
    frames(20);
    // The log is checked instead of c.calls because the component is gone by now and must not be
    // read.
    EXPECT_EQ(w_.log().count_errors(), 0);
}

// Schedules a call on a component of its object that the teardown has already passed.
class late_scheduler : public engine::component {
public:
    timed* sibling = nullptr;
    int* ran = nullptr;
    void on_destroy() override {
        // Captures the counter's pointer, not this: the counter lives in the test, so a call that
        // did run would be counted without touching a destroyed component.
        sibling->invoke("after_teardown", 0, [r = ran] { ++*r; });
    }
};

TEST_F(WorldTest, CallScheduledOnADestroyedComponentIsDropped) {
    auto& obj = w_.create("o");
    auto& sibling = obj.add<timed>();
    // Has to be added after the sibling, so that the sibling is torn down before this one's
    // on_destroy schedules on it.
    auto& scheduler = obj.add<late_scheduler>();
    int ran = 0;
    scheduler.sibling = &sibling;
    scheduler.ran = &ran;
    obj.destroy();
    frames(3);
    EXPECT_EQ(ran, 0);
}

} // namespace
