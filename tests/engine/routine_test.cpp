/*
 * Pins down when coroutine routines of a component step, end and are freed. A routine's first step
 * runs inside start_routine and each later one in the routine phase of a frame, so a test starts
 * routines, calls frames(n) and compares step counters or the frame number noted at the end.
 * Routines can be stopped by name, all together, by deactivating or destroying their owner, or by
 * an exception. The global live_frames, kept by frame_guard locals, shows whether the stopped
 * coroutines were really destroyed.
 */
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"
#include "support/case_name.hpp"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine_test::WorldTest;

// Counts the coroutine frames alive, so a stopped routine is seen to be freed.
int live_frames = 0;
// Lives as a local in a coroutine body, so its destructor runs when the body ends or when a
// suspended frame is destroyed. A copy would lower the count without having raised it, hence no
// copying.
struct frame_guard {
    frame_guard() { ++live_frames; }
    frame_guard(const frame_guard&) = delete;
    frame_guard& operator=(const frame_guard&) = delete;
    ~frame_guard() { --live_frames; }
};

// Marks an event that has not happened yet; no test runs enough frames to reach this number.
constexpr unsigned long long never = ~0ULL;

// Routines written the way the game writes them: a float counter, a fixed step, a bound.
class counter_routines : public engine::component {
public:
    int steps = 0;
    unsigned long long finished_at = never;

    // Adds before it suspends, so the start call already makes the first addition. 16 * 0.6 is 9.6
    // and 17 * 0.6 is 10.2: 17 additions are needed, made in frames 0 to 16, and the loop
    // condition fails in frame 17.
    engine::routine count_down() {
        float t = 0;
        while (t < 10) {
            t += 0.6f;
            ++steps;
            co_await engine::next_frame{};
        }
        finished_at = world().frame_count();
    }

    // Ninety exact tenths would make 9, but the single-precision sum is still just below it after
    // 90 additions, so a 91st is needed. A double or an integer counter would change the length of
    // the delay.
    engine::routine level_complete_delay() {
        float j = 0;
        while (j < 9) {
            j += 0.1f;
            ++steps;
            co_await engine::next_frame{};
        }
        finished_at = world().frame_count();
    }

    engine::routine count_to(float step, float bound) {
        float i = 0;
        while (i < bound) {
            i += step;
            ++steps;
            co_await engine::next_frame{};
        }
        finished_at = world().frame_count();
    }
};

TEST_F(WorldTest, CountDownOfSixTenthsToTenTakesSeventeenFrames) {
    auto& c = w_.create("Game_Manager").add<counter_routines>();
    c.start_routine("count_down", c.count_down());
    // All 17 additions are done by now, but the routine is suspended after the last one and sees
    // that it is finished only in the next frame.
    frames(16);
    EXPECT_EQ(c.finished_at, never);
    EXPECT_TRUE(c.is_routine_running("count_down"));
    frames(1);
    EXPECT_EQ(c.finished_at, 17u);
    EXPECT_EQ(c.steps, 17);
    EXPECT_FALSE(c.is_routine_running("count_down"));
}

TEST_F(WorldTest, DelayOfTenthsToNineTakesNinetyOneFrames) {
    auto& c = w_.create("Game_Manager").add<counter_routines>();
    c.start_routine("LevelComplete_Delay", c.level_complete_delay());
    frames(90);
    EXPECT_EQ(c.finished_at, never);
    frames(1);
    EXPECT_EQ(c.finished_at, 91u);
    EXPECT_EQ(c.steps, 91);
}

// The frames field is both the number of additions needed and the number of the frame in which the
// routine ends, as it starts at frame 0.
struct count_case {
    float step;
    float bound;
    unsigned long long frames;
};

// WorldTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoutineFrameCounts : public WorldTest, public testing::WithParamInterface<count_case> {};

TEST_P(RoutineFrameCounts, FloatCounterEndsOnTheFrameItsRoundingGives) {
    const count_case k = GetParam();
    auto& c = w_.create("counter").add<counter_routines>();
    c.start_routine("count", c.count_to(k.step, k.bound));
    // Stops one frame short first, so that ending too early fails as well as ending too late.
    frames(static_cast<int>(k.frames) - 1);
    EXPECT_EQ(c.finished_at, never);
    frames(1);
    EXPECT_EQ(c.finished_at, k.frames);
}

// The counts the game's routines depend on, single-precision rounding included.
INSTANTIATE_TEST_SUITE_P(GameRoutines, RoutineFrameCounts,
                         testing::Values(count_case{0.6f, 10, 17}, count_case{0.1f, 9, 91},
                                         count_case{0.5f, 20, 40}, count_case{0.5f, 25, 50},
                                         count_case{0.3f, 3, 11}, count_case{0.3f, 2, 7},
                                         count_case{0.2f, 5, 26}, count_case{0.2f, 4, 20}),
                         [](const auto& test_case) {
                             return test_support::case_name(
                                 "steps of " + test_support::number_text(test_case.param.step) +
                                 " to " + test_support::number_text(test_case.param.bound));
                         });

// The car's settle-then-freeze routines: a second count goes on from where the first ended.
class two_stage : public engine::component {
public:
    unsigned long long first_done = never;
    unsigned long long second_done = never;

    // The counter is not reset between the loops, so the overshoot of the first one counts towards
    // the second. With 0.6 to 10 and then 0.5 to 40 it enters the second loop at about 10.2 and
    // needs 60 more additions, as 59 only reach 39.7. The first of these is made in the same frame
    // in which the first loop ends, which gives frames 17 and 77.
    engine::routine count(float step1, float bound1, float step2, float bound2) {
        float i = 0;
        while (i < bound1) {
            i += step1;
            co_await engine::next_frame{};
        }
        first_done = world().frame_count();
        while (i < bound2) {
            i += step2;
            co_await engine::next_frame{};
        }
        second_done = world().frame_count();
    }
};

TEST_F(WorldTest, SecondCountGoesOnFromTheFirstCountsEnd) {
    struct row {
        float step1, bound1, step2, bound2;
        unsigned long long first, second;
    };
    for (const row r : {row{0.6f, 10, 0.5f, 40, 17, 17 + 60}, row{0.3f, 2, 0.1f, 8, 7, 7 + 60}}) {
        auto& c = w_.create("car").add<two_stage>();
        // Both rows share one world, so the second starts at frame 100 and its results are taken
        // relative to that.
        const auto start = w_.frame_count();
        c.start_routine("delay_rigOpp1", c.count(r.step1, r.bound1, r.step2, r.bound2));
        frames(100);
        EXPECT_EQ(c.first_done - start, r.first) << r.step1 << " to " << r.bound1;
        EXPECT_EQ(c.second_done - start, r.second) << r.step2 << " to " << r.bound2;
    }
}

class step_log : public engine::component {
public:
    std::vector<unsigned long long> step_frames;
    bool first_step_done = false;

    // The flag is set ahead of the loop, so it shows that the body was entered even for a count of
    // 0, when the routine ends without suspending once.
    engine::routine log_steps(int count) {
        first_step_done = true;
        for (int i = 0; i < count; ++i) {
            step_frames.push_back(world().frame_count());
            co_await engine::next_frame{};
        }
    }
};

TEST_F(WorldTest, FirstStepRunsInsideTheStartCall) {
    auto& c = w_.create("o").add<step_log>();
    c.start_routine("r", c.log_steps(3));
    EXPECT_TRUE(c.first_step_done);
    EXPECT_EQ(c.step_frames, std::vector<unsigned long long>{0});
    EXPECT_TRUE(c.is_routine_running("r"));
}

// Started in any phase of a frame, a routine takes its second step in the next frame, not in
// the routine phase of the frame that started it, also when other routines have ended before.
enum class start_phase { fixed_update, update, routine_step, late_update };

// Starts the routine "r" once, from the phase chosen by the test. Each hook and the starter
// routine offer their own phase to start_in, which ignores all but the chosen one.
class starts_in_phase : public step_log {
public:
    start_phase phase = start_phase::update;
    unsigned long long start_frame = 2;
    bool started = false;

    void start() override {
        // One that ends in the starting frame, before the new one in the list.
        start_routine("short", log_steps(0));
        start_routine("ends_early", ends_at(start_frame));
        start_routine("starter", starter());
    }
    void fixed_update() override { start_in(start_phase::fixed_update); }
    void update() override { start_in(start_phase::update); }
    void late_update() override { start_in(start_phase::late_update); }

private:
    // The frame check uses >= together with the started flag: nothing happens before start_frame,
    // and later calls do not start "r" a second time.
    void start_in(start_phase p) {
        if (p == phase && !started && world().frame_count() >= start_frame) {
            started = true;
            start_routine("r", log_steps(3));
        }
    }
    // With frame 2 it ends during the very frame in which "r" is started, so the set of routines
    // shrinks and grows within one frame.
    engine::routine ends_at(unsigned long long frame) {
        while (world().frame_count() < frame) {
            co_await engine::next_frame{};
        }
    }
    // Never ends; it exists to call start_in from inside the routine phase, where "r" is added
    // while routines are being stepped.
    engine::routine starter() {
        for (;;) {
            start_in(start_phase::routine_step);
            co_await engine::next_frame{};
        }
    }
};

class RoutineStartedInAPhase : public WorldTest, public testing::WithParamInterface<start_phase> {};

TEST_P(RoutineStartedInAPhase, StepsOncePerFrameFromThatFrame) {
    auto& c = w_.create("o").add<starts_in_phase>();
    // Setting the phase after add() is early enough, because start_in does nothing before frame 2.
    c.phase = GetParam();
    frames(6);
    // The first step belongs to the start call in frame 2. A second step taken in that same frame
    // would give 2, 2, 3 instead.
    EXPECT_EQ(c.step_frames, (std::vector<unsigned long long>{2, 3, 4}));
    EXPECT_FALSE(c.is_routine_running("ends_early"));
}

// The names must stay in the order of the enumerators, as the value is the index. at() throws for
// a value beyond the table.
std::string phase_name(const testing::TestParamInfo<start_phase>& param) {
    constexpr std::array<const char*, 4> names{"FixedUpdate", "Update", "RoutineStep",
                                               "LateUpdate"};
    return names.at(static_cast<std::size_t>(param.param));
}

INSTANTIATE_TEST_SUITE_P(Phases, RoutineStartedInAPhase,
                         testing::Values(start_phase::fixed_update, start_phase::update,
                                         start_phase::routine_step, start_phase::late_update),
                         phase_name);

// A routine started in awake runs like any other.
class starts_in_awake : public step_log {
public:
    void awake() override { start_routine("r", log_steps(2)); }
};

TEST_F(WorldTest, RoutineStartedInAwakeRuns) {
    auto& c = w_.create("o").add<starts_in_awake>();
    frames(2);
    // Frame 0 in the list shows that awake, and the first step within it, ran before the first
    // frame.
    EXPECT_EQ(c.step_frames, (std::vector<unsigned long long>{0, 1}));
    EXPECT_EQ(w_.log().count_errors(), 0);
}

// Routines that stop themselves or others, and one that runs until it is stopped. Both stopping
// routines count in self_steps and act on their third step. running_after_stop starts out true and
// step_went_on false, so a stop that was never reached fails the tests.
class stoppers : public engine::component {
public:
    int self_steps = 0;
    int other_steps = 0;
    bool running_after_stop = true;
    bool step_went_on = false;

    // Stopping takes effect for is_routine_running at once, yet the step goes on to its next
    // co_await. The coroutine cannot be destroyed while its own body is executing, so it is freed
    // only after the step has returned.
    engine::routine stop_self_by_name() {
        frame_guard g;
        for (;;) {
            if (++self_steps == 3) {
                stop_routine("self");
                running_after_stop = is_routine_running("self");
                step_went_on = true;
            }
            co_await engine::next_frame{};
        }
    }

    engine::routine stop_everything() {
        frame_guard g;
        for (;;) {
            if (++self_steps == 3) {
                stop_all_routines();
                running_after_stop = is_routine_running("self") || is_routine_running("other");
                step_went_on = true;
            }
            co_await engine::next_frame{};
        }
    }

    engine::routine forever() {
        frame_guard g;
        for (;;) {
            ++other_steps;
            co_await engine::next_frame{};
        }
    }
};

TEST_F(WorldTest, RoutineStoppingItselfByNameEndsWhenItsStepReturns) {
    auto& c = w_.create("o").add<stoppers>();
    c.start_routine("self", c.stop_self_by_name());
    c.start_routine("other", c.forever());
    frames(5);
    EXPECT_EQ(c.self_steps, 3);
    EXPECT_TRUE(c.step_went_on);
    EXPECT_FALSE(c.running_after_stop);
    EXPECT_TRUE(c.is_routine_running("other"));
    // One step in the start call and one in each of the 5 frames.
    EXPECT_EQ(c.other_steps, 6);
    EXPECT_EQ(live_frames, 1);
}

TEST_F(WorldTest, RoutineStoppingAllRoutinesFromItsStepIsSafe) {
    auto& c = w_.create("o").add<stoppers>();
    auto& neighbour = w_.create("n").add<stoppers>();
    // Started before "self", so it has already taken its step of frame 2 when "self" stops
    // everything in that frame. That makes 3 steps; the other way round it would be 2.
    c.start_routine("other", c.forever());
    c.start_routine("self", c.stop_everything());
    neighbour.start_routine("other", neighbour.forever());
    frames(5);
    EXPECT_EQ(c.self_steps, 3);
    EXPECT_FALSE(c.running_after_stop);
    EXPECT_EQ(c.other_steps, 3);
    EXPECT_FALSE(c.is_routine_running("other"));
    EXPECT_TRUE(neighbour.is_routine_running("other"));
    EXPECT_EQ(neighbour.other_steps, 6);
    EXPECT_EQ(live_frames, 1);
}

class hides_itself : public engine::component {
public:
    int steps = 0;
    bool step_went_on = false;
    // Deactivating the object ends its routines, this one included, but as with a stop by name the
    // current step still runs on to its co_await.
    engine::routine hide_at(int step) {
        frame_guard g;
        for (;;) {
            if (++steps == step) {
                object().set_active(false);
                step_went_on = true;
            }
            co_await engine::next_frame{};
        }
    }
};

TEST_F(WorldTest, RoutineHidingItsOwnObjectEndsWhenItsStepReturns) {
    auto& c = w_.create("hide_morelevels_text").add<hides_itself>();
    c.start_routine("hide", c.hide_at(2));
    frames(4);
    EXPECT_EQ(c.steps, 2);
    EXPECT_TRUE(c.step_went_on);
    EXPECT_EQ(live_frames, 0);
}

TEST_F(WorldTest, StopByNameStopsEveryRoutineOfThatNameOnlyOnThatComponent) {
    auto& c = w_.create("o").add<stoppers>();
    auto& neighbour = w_.create("n").add<stoppers>();
    c.start_routine("r", c.forever());
    c.start_routine("r", c.forever());
    c.start_routine("keep", c.forever());
    neighbour.start_routine("r", neighbour.forever());
    c.stop_routine("r");
    // Called between frames, when none of these routines is executing, the stop frees both
    // coroutines immediately: 4 were started, 2 remain.
    EXPECT_EQ(live_frames, 2);
    frames(2);
    // The three routines of this component share one counter: 3 first steps, then 2 from "keep".
    EXPECT_EQ(c.other_steps, 3 + 2);
    EXPECT_TRUE(c.is_routine_running("keep"));
    EXPECT_TRUE(neighbour.is_routine_running("r"));
}

// The garage's message line: the routine that ends clears the line, which starts a new
// routine of the same name, then stops every routine of that name, the new one included.
class message_line : public engine::component {
public:
    int started = 0;
    int cleared = 0;
    unsigned long long cleared_at = never;

    // An empty text counts as clearing the line, but it starts the routine just like any other
    // text.
    void purchased_text(const std::string& text) {
        if (text.empty()) {
            ++cleared;
            cleared_at = world().frame_count();
        }
        start_routine("disable_Text", disable_text());
    }

    // The first addition stands before the loop, in the start call. 26 additions of 0.2f are
    // needed to reach 5, as 25 of them stay just below it in single precision, so the line is
    // cleared in frame 26.
    engine::routine disable_text() {
        frame_guard g;
        ++started;
        float t = 0;
        t += 0.2f;
        co_await engine::next_frame{};
        while (t < 5.0f) {
            t += 0.2f;
            co_await engine::next_frame{};
        }
        // This call starts a second routine of the same name, whose first step runs before the
        // call returns. The stop has to come after it: the other way round the new routine would
        // survive and clear the line again 26 frames later, and so on without end.
        purchased_text("");
        stop_routine("disable_Text");
    }
};

TEST_F(WorldTest, RoutineStartingItsOwnNameThenStoppingThatNameEndsBoth) {
    auto& c = w_.create("Store_Manager").add<message_line>();
    c.purchased_text("Car Purchased");
    frames(25);
    EXPECT_EQ(c.cleared, 0);
    frames(1);
    EXPECT_EQ(c.cleared_at, 26u);
    EXPECT_EQ(c.started, 2);
    EXPECT_FALSE(c.is_routine_running("disable_Text"));
    EXPECT_EQ(live_frames, 0);
    // Longer than the 26 frames a surviving routine would need to clear the line again.
    frames(30);
    EXPECT_EQ(c.cleared, 1);
}

TEST_F(WorldTest, FirstMessageRoutineToEndStopsTheLaterOnes) {
    auto& c = w_.create("Store_Manager").add<message_line>();
    c.purchased_text("first");
    frames(10);
    c.purchased_text("second");
    // Frame 26 in all, when the first routine ends. The second, started at frame 10, would have
    // ended at frame 36, but is stopped along with it.
    frames(16);
    EXPECT_EQ(c.cleared_at, 26u);
    EXPECT_FALSE(c.is_routine_running("disable_Text"));
    EXPECT_EQ(live_frames, 0);
    frames(30);
    EXPECT_EQ(c.cleared, 1);
}

// The video request's progress routine: its last step stops every routine of its component,
// including one started together with it that has already ended and one started meanwhile.
class video_request : public engine::component {
public:
    int last_caption = 0;
    int respawn_steps = 0;
    int late_steps = 0;
    unsigned long long stopped_at = never;

    // The check comes before the addition, so the caption still reaches 51. The start call sets 1,
    // frame n sets n + 1, and frame 50 sets 51; in frame 51 the value is above 50 and everything
    // is stopped.
    engine::routine loading_video_text() {
        float j = 0;
        for (;;) {
            if (j > 50) {
                stopped_at = world().frame_count();
                stop_all_routines();
                co_return;
            }
            j += 1;
            last_caption = static_cast<int>(j);
            co_await engine::next_frame{};
        }
    }

    // 25 / 0.5 is exactly 50 additions, made in frames 0 to 49. It ends in frame 50, one frame
    // before stop_all_routines is called.
    engine::routine is_respawn_delay() {
        float i = 0;
        while (i < 25) {
            i += 0.5f;
            ++respawn_steps;
            co_await engine::next_frame{};
        }
    }

    engine::routine late() {
        for (;;) {
            ++late_steps;
            co_await engine::next_frame{};
        }
    }
};

TEST_F(WorldTest, StopAllFromTheLastStepEndsRoutinesStartedMeanwhile) {
    auto& c = w_.create("Game_Manager").add<video_request>();
    c.start_routine("loadingVideo_text", c.loading_video_text());
    c.start_routine("isRespawnDelay", c.is_respawn_delay());
    frames(20);
    c.start_routine("late", c.late());
    frames(31);
    EXPECT_EQ(c.stopped_at, 51u);
    EXPECT_EQ(c.last_caption, 51);
    EXPECT_EQ(c.respawn_steps, 50);
    EXPECT_FALSE(c.is_routine_running("late"));
    // What matters is not the number of steps but that it no longer grows.
    const int late_steps = c.late_steps;
    frames(3);
    EXPECT_EQ(c.late_steps, late_steps);
}

struct deactivation_case {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*act)(engine::game_object& parent, engine::game_object& child,
                engine::component& routines);
};

class RoutineOwnerDeactivated : public WorldTest,
                                public testing::WithParamInterface<deactivation_case> {};

TEST_P(RoutineOwnerDeactivated, StopsItsRoutinesForGood) {
    auto& parent = w_.create("parent");
    auto& child = w_.create("child", &parent);
    auto& c = child.add<stoppers>();
    c.start_routine("r", c.forever());
    frames(2);
    GetParam().act(parent, child, c);
    EXPECT_FALSE(c.is_routine_running("r"));
    EXPECT_EQ(live_frames, 0);
    frames(2);
    // Switches everything back on, whichever of the three was off. The count stays at 3, one step
    // from the start and two from the first frames, so reactivation does not resume a routine.
    parent.set_active(true);
    child.set_active(true);
    c.set_enabled(true);
    frames(2);
    EXPECT_EQ(c.other_steps, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineOwnerDeactivated,
    testing::Values(
        deactivation_case{"object", [](auto&, auto& child, auto&) { child.set_active(false); }},
        deactivation_case{"parent", [](auto& parent, auto&, auto&) { parent.set_active(false); }},
        deactivation_case{"component", [](auto&, auto&, auto& c) { c.set_enabled(false); }}),
    test_support::named_by<&deactivation_case::name>{});

// destroy() is deferred: the coroutine is still alive right after the call and goes when the frame
// has run.
TEST_F(WorldTest, DestroyingTheObjectFreesItsRoutinesAtTheEndOfTheFrame) {
    auto& obj = w_.create("o");
    auto& c = obj.add<stoppers>();
    c.start_routine("r", c.forever());
    obj.destroy();
    EXPECT_EQ(live_frames, 1);
    frames(1);
    EXPECT_EQ(live_frames, 0);
}

TEST_F(WorldTest, RoutineOnAnInactiveObjectIsNotStarted) {
    auto& obj = w_.create("o");
    auto& c = obj.add<step_log>();
    obj.set_active(false);
    // Calling log_steps only creates the coroutine; its body would first run inside start_routine,
    // which refuses here because the object is inactive.
    c.start_routine("r", c.log_steps(3));
    EXPECT_FALSE(c.first_step_done);
    EXPECT_FALSE(c.is_routine_running("r"));
}

class throwing_routine : public engine::component {
public:
    int steps = 0;
    // With step 1 the exception is thrown inside the start call itself, with a higher number
    // during a frame. In both cases the engine logs it, and the caller of start_routine does not
    // see it.
    engine::routine fail_at(int step) {
        for (;;) {
            if (++steps == step) {
                throw std::runtime_error("counter broke");
            }
            co_await engine::next_frame{};
        }
    }
};

TEST_F(WorldTest, ExceptionInARoutineStepIsLoggedAndEndsThatRoutineOnly) {
    auto& c = w_.create("thrower").add<throwing_routine>();
    auto& other = w_.create("o").add<stoppers>();
    other.start_routine("r", other.forever());
    c.start_routine("first", c.fail_at(1));
    EXPECT_EQ(w_.log().count("thrower: routine \"first\" failed: counter broke"), 1);
    // The counter is shared by both routines. Starting again from zero lets "later" fail on its
    // own third step, in frame 2.
    c.steps = 0;
    c.start_routine("later", c.fail_at(3));
    frames(4);
    EXPECT_EQ(w_.log().count("thrower: routine \"later\" failed: counter broke"), 1);
    EXPECT_EQ(c.steps, 3);
    EXPECT_FALSE(c.is_routine_running("later"));
    EXPECT_EQ(other.other_steps, 5);
}

} // namespace
