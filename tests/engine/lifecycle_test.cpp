/*
 * Follows objects and components from awake to on_destroy and checks when each hook runs: around
 * scene builds and loads, copied templates, activation, destruction and exceptions. Recorders
 * write "name.hook" into the fixture's journal, and take() returns the entries since the last
 * call, so the exact order can be compared stage by stage. Inside a scene build waking is held
 * back until the builder is done, while outside one it happens at once; start waits for a frame in
 * both cases. Handles tell whether their target still exists, which plain pointers and references
 * cannot.
 */
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"
#include "support/case_name.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using engine_test::recorder;
using engine_test::WorldTest;
using journal_t = std::vector<std::string>;

// Reads, in awake, the reference its builder wired after adding it, and its position.
class wired : public recorder {
public:
    using recorder::recorder;
    engine::handle<recorder> partner;
    bool partner_seen_in_awake = false;
    engine::vec3 position_in_awake;
    float rotation_in_awake = 0;

    void awake() override {
        // The base call keeps the journal entry that the order checks rely on.
        recorder::awake();
        // A handle is true while its target exists, so this is false if awake ran before the
        // builder had set the partner.
        partner_seen_in_awake = static_cast<bool>(partner);
        position_in_awake = object().position();
        rotation_in_awake = object().rotation();
    }
};

class Lifecycle : public WorldTest {
protected:
    // A scene of two objects, the second wired to the first by the builder.
    void register_scene(const std::string& name) {
        // The name is captured by value because the builder runs later, when the parameter is
        // gone.
        w_.scenes().add(name, [this, name](engine::world& w) {
            auto& a = w.create(name + "_a").add<recorder>(journal_);
            auto& b = w.create(name + "_b").add<wired>(journal_);
            // Set only after add has returned, so awake must wait for the end of the build to see
            // it.
            b.partner = &a;
            // Each build overwrites this, and the object it points to goes with its scene. A test
            // that needs the old one must copy it into a handle first.
            last_b_ = &b;
        });
    }

    wired* last_b_ = nullptr;
};

TEST_F(Lifecycle, LoadedSceneWakesEveryObjectOnceWiredThenStartsNextFrame) {
    register_scene("Level0");
    w_.load_scene_now("Level0");
    // Each object gets awake and on_enable together before the next one wakes, and no start runs
    // until a frame does.
    EXPECT_EQ(take(), (journal_t{"Level0_a.awake", "Level0_a.on_enable", "Level0_b.awake",
                                 "Level0_b.on_enable"}));
    EXPECT_TRUE(last_b_->partner_seen_in_awake);
    w_.run_frame();
    EXPECT_EQ(take(), (journal_t{"Level0_a.start", "Level0_b.start", "Level0_a.update",
                                 "Level0_b.update"}));
    w_.run_frame();
    EXPECT_EQ(take(), (journal_t{"Level0_a.update", "Level0_b.update"}));
    EXPECT_EQ(w_.active_scene_name(), "Level0");
    // The index follows the order of registration, starting at 0.
    EXPECT_EQ(w_.active_scene_index(), 0);
}

class scene_loader : public engine::component {
public:
    std::string target;
    int index = -1;
    void update() override {
        // The exchange clears the request as it is passed on. The loader survives the load, so
        // without that it would ask for the scene again in every frame.
        if (!target.empty()) {
            world().load_scene(std::exchange(target, {}));
        }
        if (index >= 0) {
            world().load_scene(std::exchange(index, -1));
        }
    }
};

TEST_F(Lifecycle, SceneLoadKeepsMarkedObjectsAndReplacesTheRestAtTheEndOfTheFrame) {
    register_scene("Store");
    register_scene("Level3");
    w_.load_scene_now("Store");
    auto& root = w_.create("AutoLoad");
    root.add<recorder>(journal_);
    auto& loader = root.add<scene_loader>();
    // The child is never marked itself; it is kept because its parent is.
    auto& kept_child = w_.create("child", &root);
    root.keep_across_scene_loads();
    engine::handle<engine::game_object> old_a = w_.find("Store_a");
    // Copied now, since building Level3 makes last_b_ point to the new scene's object.
    engine::handle<recorder> old_b = last_b_;
    take();

    loader.target = "Level3";
    w_.run_frame();
    // The request comes during update, but the old scene goes and the new one is built only after
    // the frame's updates. AutoLoad gets no disable, destroy or second awake.
    EXPECT_EQ(take(), (journal_t{"Store_a.start", "Store_b.start", "AutoLoad.start",
                                 "Store_a.update", "Store_b.update", "AutoLoad.update",
                                 "Store_a.on_disable", "Store_a.on_destroy", "Store_b.on_disable",
                                 "Store_b.on_destroy", "Level3_a.awake", "Level3_a.on_enable",
                                 "Level3_b.awake", "Level3_b.on_enable"}));
    EXPECT_FALSE(old_a);
    EXPECT_FALSE(old_b);
    EXPECT_EQ(w_.active_scene_name(), "Level3");
    EXPECT_EQ(w_.active_scene_index(), 1);
    EXPECT_EQ(w_.find("AutoLoad"), &root);
    EXPECT_EQ(w_.find("child"), &kept_child);

    w_.run_frame();
    // All starts come before the updates. Among the updates the kept AutoLoad goes first, as it is
    // older than the new scene's objects.
    EXPECT_EQ(take(), (journal_t{"Level3_a.start", "Level3_b.start", "AutoLoad.update",
                                 "Level3_a.update", "Level3_b.update"}));

    // Index 0 is Store, the scene registered first, which is now built a second time.
    loader.index = 0;
    w_.run_frame();
    EXPECT_EQ(w_.active_scene_name(), "Store");
    EXPECT_EQ(w_.find("Level3_a"), nullptr);
    EXPECT_EQ(w_.find("AutoLoad"), &root);
}

TEST_F(Lifecycle, UnknownSceneIsRefusedWithAnError) {
    register_scene("Store");
    w_.load_scene_now("Store");
    w_.load_scene("Level42");
    // With one scene registered, 0 is the only index in the list. Both refused requests leave the
    // current scene untouched.
    w_.load_scene(7);
    w_.run_frame();
    EXPECT_EQ(w_.active_scene_name(), "Store");
    EXPECT_NE(w_.find("Store_a"), nullptr);
    EXPECT_EQ(w_.log().count("Scene \"Level42\" is not in the build list"), 1);
    EXPECT_EQ(w_.log().count("Scene index 7 is not in the build list"), 1);
}

TEST_F(Lifecycle, FailingBootStepOrBuilderIsLoggedAndTheWorldGoesOn) {
    register_scene("Store");
    w_.scenes().add("Broken", [this](engine::world& w) {
        w.create("built_before_the_fault").add<recorder>(journal_);
        // An int is not a std::exception, so a handler for that type alone would let it escape.
        throw 42;
    });
    w_.set_boot_step([](engine::world&) { throw std::runtime_error("no save file"); });
    w_.load_scene_now("Store");
    // The boot step runs as part of the first load. Its failure is logged, and Store is still
    // built and woken.
    EXPECT_EQ(w_.log().count("Boot step failed: no save file", engine::log_level::error), 1);
    EXPECT_EQ(take(), (journal_t{"Store_a.awake", "Store_a.on_enable", "Store_b.awake",
                                 "Store_b.on_enable"}));
    w_.load_scene_now("Broken");
    EXPECT_EQ(w_.log().count("Scene \"Broken\" failed to build", engine::log_level::error), 1);
    // The old scene is already gone when the builder fails, and what it had made before the throw
    // stays and wakes normally.
    EXPECT_EQ(take(), (journal_t{"Store_a.on_disable", "Store_a.on_destroy", "Store_b.on_disable",
                                 "Store_b.on_destroy", "built_before_the_fault.awake",
                                 "built_before_the_fault.on_enable"}));
    // Objects made after the failed build wake at once, as outside any build.
    w_.create("later").add<recorder>(journal_);
    EXPECT_EQ(take(), (journal_t{"later.awake", "later.on_enable"}));
}

// Spawns a copy of the car template from its per-frame step, noting the moment.
class spawner : public engine::component {
public:
    // Keeps only the addresses, so the journal and the prefab must outlive the frames in which
    // this updates.
    spawner(journal_t& journal, const engine::prefab& p) : journal_(&journal), prefab_(&p) {}
    unsigned long long at_frame = 2;
    engine::game_object* spawned = nullptr;

    void update() override {
        // frame_count() already includes the running frame: one frame runs before, so the next one
        // sees 2. Testing for equality makes the copy happen once.
        if (world().frame_count() == at_frame) {
            journal_->push_back("instantiate");
            spawned = &world().instantiate(*prefab_, {3, 4, 0}, 90);
            journal_->push_back("instantiated");
        }
    }

private:
    journal_t* journal_;
    const engine::prefab* prefab_;
};

TEST_F(Lifecycle, CopiedTemplateWakesAtOnceAndStartsNextFrame) {
    wired* body = nullptr;
    const engine::prefab car{"car", [&](engine::game_object& root) {
                                 // The wheel's component is added before the root's. That sets the
                                 // order of updates later, though not the order of waking.
                                 auto& wheel = w_.create("wheel", &root);
                                 auto& w = wheel.add<recorder>(journal_);
                                 body = &root.add<wired>(journal_);
                                 body->partner = &w;
                             }};
    auto& s = w_.create("spawner").add<spawner>(journal_, car);
    frames(1);
    take();
    w_.run_frame();
    // The wake entries lie between the two markers, so they happen inside the instantiate call,
    // root before child. The copy gets no start or update in this frame.
    EXPECT_EQ(take(), (journal_t{"instantiate", "car.awake", "car.on_enable", "wheel.awake",
                                 "wheel.on_enable", "instantiated"}));
    ASSERT_NE(s.spawned, nullptr);
    EXPECT_TRUE(body->partner_seen_in_awake);
    // Position and rotation are those passed to instantiate, so they are applied before awake
    // runs.
    EXPECT_EQ(body->position_in_awake, (engine::vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(body->rotation_in_awake, 90);
    w_.run_frame();
    // Starts follow the order of waking, car first, while updates follow the order in which the
    // components were added, wheel first.
    EXPECT_EQ(take(), (journal_t{"car.start", "wheel.start", "wheel.update", "car.update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
    engine::game_object* panel = nullptr;
    w_.scenes().add("Store", [&](engine::world& w) {
        panel = &w.create("panel");
        panel->add<recorder>(journal_);
        w.create("button", panel).add<recorder>(journal_);
        // Hidden before the build ends, so nothing wakes; the button is held back by its parent
        // alone.
        panel->set_active(false);
    });
    w_.load_scene_now("Store");
    frames(3);
    EXPECT_EQ(take(), journal_t{});
    panel->set_active(true);
    // Taken before any frame runs, so activating wakes the panel and its child within the call.
    EXPECT_EQ(take(),
              (journal_t{"panel.awake", "panel.on_enable", "button.awake", "button.on_enable"}));
    w_.run_frame();
    EXPECT_EQ(take(), (journal_t{"panel.start", "button.start", "panel.update", "button.update"}));
    // Hiding and showing again repeats on_disable and on_enable, but awake and start stay one-time
    // hooks.
    panel->set_active(false);
    panel->set_active(true);
    w_.run_frame();
    EXPECT_EQ(take(), (journal_t{"panel.on_disable", "button.on_disable", "panel.on_enable",
                                 "button.on_enable", "panel.update", "button.update"}));
}

TEST_F(Lifecycle, DisabledComponentWakesButIsEnabledOnlyWhenAsked) {
    recorder* r = nullptr;
    w_.scenes().add("Store", [&](engine::world& w) {
        r = &w.create("menu").add<recorder>(journal_);
        // The object is active and only the component is off, so it gets awake but neither
        // on_enable, start nor update.
        r->set_enabled(false);
    });
    w_.load_scene_now("Store");
    frames(2);
    EXPECT_EQ(take(), journal_t{"menu.awake"});
    r->set_enabled(true);
    w_.run_frame();
    EXPECT_EQ(take(), (journal_t{"menu.on_enable", "menu.start", "menu.update"}));
}

// A scene builder may show or hide an object that survived the load; it behaves as outside a
// build: hidden at once, woken with the scene's own objects.
TEST_F(Lifecycle, SurvivorShownOrHiddenByASceneBuilderFollowsItsActiveFlag) {
    auto& root = w_.create("AutoLoad");
    root.add<recorder>(journal_);
    root.keep_across_scene_loads();
    // The lookup works because AutoLoad is still active when this builder runs.
    w_.scenes().add("Store", [](engine::world& w) { w.find("AutoLoad")->set_active(false); });
    w_.scenes().add("Level0", [&](engine::world& w) {
        w.create("Game_Manager").add<recorder>(journal_);
        // Uses the reference, because find would not return the hidden object.
        root.set_active(true);
    });
    w_.run_frame();
    take();
    w_.load_scene_now("Store");
    EXPECT_EQ(take(), journal_t{"AutoLoad.on_disable"});
    frames(2);
    EXPECT_EQ(take(), journal_t{});
    w_.load_scene_now("Level0");
    // AutoLoad was woken long ago, so it gets only on_enable, held back until the scene's own
    // objects have woken.
    EXPECT_EQ(take(),
              (journal_t{"Game_Manager.awake", "Game_Manager.on_enable", "AutoLoad.on_enable"}));
    w_.run_frame();
    EXPECT_EQ(take(), (journal_t{"Game_Manager.start", "AutoLoad.update", "Game_Manager.update"}));
}

class destroyer : public engine::component {
public:
    engine::handle<engine::game_object> target;
    bool handle_live_after_destroy = false;
    void update() override {
        // Once the target is gone the handle turns false, and later frames do nothing.
        if (target) {
            target->destroy();
            // Expected to be true, since the object exists until the frame ends.
            handle_live_after_destroy = static_cast<bool>(target);
        }
    }
};

TEST_F(Lifecycle, DestroyedObjectGoesAtTheEndOfTheFrameWithItsChildren) {
    auto& car = w_.create("car");
    car.add<recorder>(journal_);
    auto& wheel = w_.create("wheel", &car);
    engine::handle<recorder> wheel_part = &wheel.add<recorder>(journal_);
    auto& d = w_.create("destroyer").add<destroyer>();
    engine::handle<engine::game_object> car_ref = &car;
    w_.run_frame();
    take();
    d.target = car_ref;
    w_.run_frame();
    EXPECT_TRUE(d.handle_live_after_destroy);
    // Both still update in this frame. The child is taken down completely before its parent.
    EXPECT_EQ(take(), (journal_t{"car.update", "wheel.update", "wheel.on_disable",
                                 "wheel.on_destroy", "car.on_disable", "car.on_destroy"}));
    EXPECT_FALSE(car_ref);
    EXPECT_FALSE(wheel_part);
    // get() gives null for a destroyed target, while access through the arrow throws, so code that
    // may meet a missing object has to test the handle first.
    EXPECT_EQ(car_ref.get(), nullptr);
    EXPECT_THROW(car_ref->name(), engine::missing_reference_error);
    EXPECT_EQ(w_.find("wheel"), nullptr);
    w_.run_frame();
    EXPECT_EQ(take(), journal_t{});
}

TEST_F(Lifecycle, FindSeesActiveObjectsOnly) {
    // The auto& return type hands back the object itself; plain auto would try to copy it.
    auto tagged = [&](const char* name, engine::game_object* parent = nullptr) -> auto& {
        auto& o = w_.create(name, parent);
        o.set_tag("flag");
        return o;
    };
    auto& a = tagged("a");
    tagged("b").set_active(false);
    auto& hidden_parent = w_.create("hidden");
    // c stays active in its own right and is hidden only through its parent.
    tagged("c", &hidden_parent);
    hidden_parent.set_active(false);
    auto& d = tagged("d");

    EXPECT_EQ(w_.find("a"), &a);
    EXPECT_EQ(w_.find("b"), nullptr);
    EXPECT_EQ(w_.find("c"), nullptr);
    EXPECT_EQ(w_.find("hidden"), nullptr);
    EXPECT_EQ(w_.find("nobody"), nullptr);
    EXPECT_EQ(w_.find_with_tag("flag"), &a);
    // The result lists active objects in the order they were created, so a single lookup by tag
    // gives a.
    EXPECT_EQ(w_.find_all_with_tag("flag"), (std::vector<engine::game_object*>{&a, &d}));
    hidden_parent.set_active(true);
    EXPECT_NE(w_.find("c"), nullptr);
    EXPECT_EQ(w_.find_all_with_tag("flag").size(), 3u);
    a.set_active(false);
    // With a and b hidden, c is the oldest active object that has the tag.
    EXPECT_EQ(w_.find_with_tag("flag")->name(), "c");
}

// Throws from one chosen hook; the others run normally.
class thrower : public engine::component {
public:
    explicit thrower(std::string hook) : hook_(std::move(hook)) {}
    void awake() override { maybe("awake"); }
    void on_enable() override { maybe("on_enable"); }
    void start() override { maybe("start"); }
    void update() override { maybe("update"); }
    void fixed_update() override { maybe("fixed_update"); }
    void late_update() override { maybe("late_update"); }
    void on_disable() override { maybe("on_disable"); }
    void on_destroy() override { maybe("on_destroy"); }

private:
    void maybe(const char* hook) {
        if (hook_ == hook && !thrown_) {
            // Set before the throw, so each thrower fails once and the log count can be exactly 1.
            thrown_ = true;
            throw std::runtime_error("boom");
        }
    }
    std::string hook_;
    bool thrown_ = false;
};

class ThrowingHook : public WorldTest, public testing::WithParamInterface<const char*> {};

TEST_P(ThrowingHook, IsLoggedAndTheFramesGoOn) {
    auto& obj = w_.create("Game_Manager");
    obj.add<thrower>(GetParam());
    w_.create("neighbour").add<recorder>(journal_);
    // Three frames are enough for every per-frame hook. At 1/60 s a frame, the second reaches
    // 0.033 s and so runs a fixed step of 0.02 s after the component has started.
    frames(3);
    // Brings on_disable and on_destroy into play at the end of the next frame.
    obj.destroy();
    frames(2);
    EXPECT_EQ(w_.log().count(std::string("Game_Manager: ") + GetParam() + " failed: boom",
                             engine::log_level::error),
              1);
    // The neighbour starts and updates in the first frame, and no failure costs it a turn: 3 + 2 =
    // 5.
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "neighbour.update"), 5);
    EXPECT_EQ(w_.frame_count(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Hooks, ThrowingHook,
                         testing::Values("awake", "on_enable", "start", "update", "fixed_update",
                                         "late_update", "on_disable", "on_destroy"),
                         test_support::named_by_text{});

class reads_reference : public engine::component {
public:
    engine::handle<engine::game_object> target;
    int reads = 0;
    void update() override {
        // Counted before the read, so calls that end in an exception are included.
        ++reads;
        (void)target->name();
    }
};

TEST_F(Lifecycle, MissingReferenceEndsOnlyTheCallbackThatReachedThroughIt) {
    auto& gone = w_.create("gone");
    auto& reader = w_.create("Lap_System").add<reads_reference>();
    reader.target = &gone;
    w_.run_frame();
    gone.destroy();
    frames(3);
    // The first frame reads a live target, and so does the second, since the object goes only at
    // its end. Frames 3 and 4 fail, giving 2 errors in 4 calls: a failed update does not stop the
    // next one.
    EXPECT_EQ(w_.log().count("Lap_System: update failed: reference to a destroyed object"), 2);
    EXPECT_EQ(reader.reads, 4);
}

} // namespace
