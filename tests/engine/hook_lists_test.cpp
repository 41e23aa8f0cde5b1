/*
 * Checks that the set of per-step hooks a component type overrides is worked out at compile time,
 * and that the frame phases then call the right components in the right order. The static_asserts
 * compare hooks_of with the expected flags, so a wrong answer stops the build. The world test
 * mixes stepping components with plain ones and reads the calls back from the journal frame by
 * frame.
 */
#include "engine/hook_lists.hpp"
#include "world_fixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::hooks_of;

struct no_steps : engine::component {};
struct steps_each_frame : engine::component {
    void update() override {}
};
// A private override must be found too, since the world calls it through the base class whatever
// its access.
struct steps_privately : engine::component {
private:
    void late_update() override {}
};
// Overrides nothing itself; the inherited update has to count.
struct steps_through_a_base : steps_each_frame {};
struct every_step : engine::component {
    void fixed_update() override {}
    void update() override {}
    void late_update() override {}
};

static_assert(hooks_of<no_steps>() == 0);
static_assert(hooks_of<steps_each_frame>() == engine::hook_update);
static_assert(hooks_of<steps_privately>() == engine::hook_late_update);
static_assert(hooks_of<steps_through_a_base>() == engine::hook_update);
static_assert(hooks_of<every_step>() ==
              (engine::hook_fixed_update | engine::hook_update | engine::hook_late_update));

// Writes each per-step call as "name.hook".
struct stepper : engine::component {
    stepper(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void fixed_update() override { journal_.push_back(name_ + ".fixed"); }
    void update() override { journal_.push_back(name_ + ".update"); }
    void late_update() override { journal_.push_back(name_ + ".late"); }

private:
    // Held by reference, so the journal must outlive the component.
    std::vector<std::string>& journal_;
    std::string name_;
};

using engine_test::WorldTest;

// Components without steps between them change nothing: the others keep creation order, a
// disabled one is skipped until enabled again, a destroyed one is gone, and one added in a
// step waits for its start.
TEST_F(WorldTest, PhasesCallOnlyTheComponentsWithThatStepInCreationOrder) {
    auto& a = w_.create("a");
    a.add<stepper>(journal_, "a");
    w_.create("plain").add<no_steps>();
    auto& b = w_.create("b");
    auto& b_steps = b.add<stepper>(journal_, "b");
    w_.create("plain too").add<no_steps>();
    auto& c = w_.create("c");
    c.add<stepper>(journal_, "c");
    // One fixed step in a frame of 0.02 s.
    w_.run_frame(engine::fixed_step_seconds);
    // The first frame holds the starts and lacks the components' fixed steps, so its entries are
    // dropped and the full pattern is compared from the second frame on.
    take();
    w_.run_frame(engine::fixed_step_seconds);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"a.fixed", "b.fixed", "c.fixed", "a.update", "b.update",
                                        "c.update", "a.late", "b.late", "c.late"}));
    b_steps.set_enabled(false);
    w_.run_frame(engine::fixed_step_seconds);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.fixed", "c.fixed", "a.update", "c.update",
                                                "a.late", "c.late"}));
    // b returns to its old place between a and c, not to the end of the order.
    b_steps.set_enabled(true);
    // Only asks for the removal: a still takes part in the next frame, and the reference must not
    // be used after it.
    a.destroy();
    w_.run_frame(engine::fixed_step_seconds);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"a.fixed", "b.fixed", "c.fixed", "a.update", "b.update",
                                        "c.update", "a.late", "b.late", "c.late"}))
        << "destroyed at the end of this frame";
    w_.create("d").add<stepper>(journal_, "d");
    w_.run_frame(engine::fixed_step_seconds);
    EXPECT_EQ(take(), (std::vector<std::string>{"b.fixed", "c.fixed", "b.update", "c.update",
                                                "d.update", "b.late", "c.late", "d.late"}))
        << "d starts in this frame's update phase, after the fixed steps";
}

} // namespace
