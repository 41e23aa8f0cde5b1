#include "engine/world.hpp"
#include "engine/world_fixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The bookkeeping that lets the engine destroy without searching: each object and component
// knows its places in the world's lists, which close their gaps once the destruction is over.
namespace {

using engine_test::recorder;
using engine_test::WorldTest;
using journal_t = std::vector<std::string>;

// Dooms another object from its on_destroy.
class dooms_in_on_destroy : public recorder {
public:
    using recorder::recorder;
    engine::game_object* next = nullptr;
    void on_destroy() override {
        recorder::on_destroy();
        if (next != nullptr) {
            next->destroy();
        }
    }
};

// Destruction runs in the order of the world's list; one object doomed by another's on_destroy
// at an earlier place goes next, before the later ones already doomed.
TEST_F(WorldTest, ObjectDoomedDuringTheDestructionGoesInListOrder) {
    auto& first = w_.create("first");
    first.add<recorder>(journal_);
    auto& second = w_.create("second");
    auto& chain = second.add<dooms_in_on_destroy>(journal_);
    w_.create("kept").add<recorder>(journal_);
    auto& last = w_.create("last");
    last.add<recorder>(journal_);
    chain.next = &first;
    frames(1);
    take();
    last.destroy();
    second.destroy();
    frames(1);
    EXPECT_EQ(take(), (journal_t{"first.update", "second.update", "kept.update", "last.update",
                                 "second.on_disable", "second.on_destroy", "first.on_disable",
                                 "first.on_destroy", "last.on_disable", "last.on_destroy"}));
    ASSERT_EQ(w_.objects().size(), 1u);
    EXPECT_EQ(w_.objects()[0]->name(), "kept");
    frames(1);
    EXPECT_EQ(take(), journal_t{"kept.update"});
}

// A routine that runs for a set number of frames, or for ever.
class runner : public engine::component {
public:
    int steps = 0;
    engine::routine run_for(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++steps;
            co_await engine::next_frame{};
        }
    }
};

// Routines that end close the gaps in the list, which moves the others: stops and questions by
// name still find exactly their own.
TEST_F(WorldTest, RoutinesAreFoundByNameAfterOthersEndedBeforeThem) {
    constexpr int forever = 1'000'000;
    auto& early = w_.create("early").add<runner>();
    auto& late = w_.create("late").add<runner>();
    early.start_routine("short", early.run_for(1));
    late.start_routine("short", late.run_for(1));
    late.start_routine("b", late.run_for(forever));
    late.start_routine("c", late.run_for(forever));
    early.start_routine("d", early.run_for(forever));
    frames(3);
    EXPECT_FALSE(early.is_routine_running("short"));
    EXPECT_FALSE(late.is_routine_running("short"));
    late.stop_routine("b");
    EXPECT_FALSE(late.is_routine_running("b"));
    EXPECT_TRUE(late.is_routine_running("c"));
    EXPECT_TRUE(early.is_routine_running("d"));
    const int late_steps = late.steps;
    frames(1);
    EXPECT_EQ(late.steps, late_steps + 1) << "c alone goes on";
    early.start_routine("short", early.run_for(2));
    EXPECT_TRUE(early.is_routine_running("short"));
    early.object().destroy();
    frames(1);
    EXPECT_TRUE(late.is_routine_running("c"));
    EXPECT_EQ(late.steps, late_steps + 2);
}

// Makes two objects in its late step (after the frame's starts) and dooms the first at once.
class late_maker : public engine::component {
public:
    explicit late_maker(journal_t& journal) : journal_(journal) {}
    void late_update() override {
        if (made_) {
            return;
        }
        made_ = true;
        auto& gone = world().create("gone");
        gone.add<recorder>(journal_);
        world().create("stays").add<recorder>(journal_);
        gone.destroy();
    }

private:
    journal_t& journal_;
    bool made_ = false;
};

TEST_F(WorldTest, ComponentDestroyedBeforeItsFirstFrameNeverStarts) {
    w_.create("maker").add<late_maker>(journal_);
    frames(1);
    EXPECT_EQ(take(), (journal_t{"gone.awake", "gone.on_enable", "stays.awake", "stays.on_enable",
                                 "gone.on_disable", "gone.on_destroy"}));
    frames(1);
    EXPECT_EQ(take(), (journal_t{"stays.start", "stays.update"}));
}

// A scene of many objects under one parent goes in one pass, each child before its parent.
TEST_F(WorldTest, SceneOfManyChildrenGoesChildrenFirst) {
    constexpr int children = 3;
    w_.scenes().add("Crowd", [this](engine::world& w) {
        auto& root = w.create("root");
        root.add<recorder>(journal_);
        for (int i = 0; i < children; ++i) {
            w.create("child" + std::to_string(i), &root).add<recorder>(journal_);
        }
    });
    w_.scenes().add("Empty", [](engine::world&) {});
    ASSERT_TRUE(w_.load_scene_now("Crowd"));
    take();
    ASSERT_TRUE(w_.load_scene_now("Empty"));
    EXPECT_EQ(take(), (journal_t{"child0.on_disable", "child0.on_destroy", "child1.on_disable",
                                 "child1.on_destroy", "child2.on_disable", "child2.on_destroy",
                                 "root.on_disable", "root.on_destroy"}));
    EXPECT_TRUE(w_.objects().empty());
}

} // namespace
