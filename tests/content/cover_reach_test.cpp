#include "content/game_registry.hpp"
#include "content/tracks/track.hpp"
#include "engine/press_reach.hpp"
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Whatever a dialogue, panel or loading screen is drawn over is out of reach while it shows:
// for the runner's presses by name, pointer presses, key shortcuts and the runner's waits.
namespace content {
namespace {

using engine::handle;

// A cover: an image over the whole canvas (a dialogue's dim, a screen, a loading panel).
bool covers_canvas(const engine::image& i) {
    const auto* place = i.get<engine::ui_rect>();
    if (place == nullptr) {
        return false;
    }
    const engine::rect r = place->absolute();
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= engine::layout_width &&
           r.y + r.height >= engine::layout_height;
}

void show_with_parents(engine::game_object& go) {
    for (engine::game_object* o = &go; o != nullptr; o = o->parent()) {
        o->set_active(true);
    }
}

struct cover_pair {
    std::string cover;
    std::string button;
};

class CoverReach : public ::testing::TestWithParam<std::string> {
protected:
    void open() {
        world_ = std::make_unique<engine::world>(engine::world_config{
            .data_dir = test_support::scratch_dir() / GetParam(), .seed = 1, .echo_log = false});
        register_game(*world_);
        ASSERT_TRUE(world_->load_scene_now(GetParam()));
        world_->run_frame();
    }

    // Each cover of the scene in drawing order, with every button drawn before it that its
    // rectangle overlaps: shown or hidden now, each could be on screen when the cover opens.
    struct cover_under {
        handle<engine::image> cover;
        std::vector<handle<engine::button>> under;
    };
    std::vector<cover_under> covers() const {
        std::vector<cover_under> found;
        std::vector<handle<engine::button>> before;
        for (engine::component* c : world_->find_components<engine::component>(true)) {
            if (auto* b = dynamic_cast<engine::button*>(c)) {
                before.emplace_back(b);
            } else if (auto* i = dynamic_cast<engine::image*>(c); i && covers_canvas(*i)) {
                found.push_back({handle<engine::image>(i), before});
            }
        }
        return found;
    }

    // Opens the cover over the buttons and tries each by every way of pressing; the pairs
    // whose button a press reached.
    std::vector<cover_pair> reached_under(std::size_t index, std::vector<cover_pair>& listed) {
        std::vector<cover_pair> reached;
        cover_under c = covers().at(index);
        const std::string cover_name = c.cover->object().name();
        for (auto& b : c.under) {
            if (!b) {
                continue;
            }
            const std::string name = b->object().name();
            listed.push_back({cover_name, name});
            // Each way of pressing in a frame of its own, the pair shown again before each: a
            // press that reaches a button of the cover itself may close it.
            std::vector<engine::frame_input> ways(3);
            ways[0].named_presses = {name};
            ways[1].named_presses = {b->label()};
            const engine::rect r = b->get<engine::ui_rect>()->absolute();
            ways[2].pointer_presses = {{r.x + r.width / 2, r.y + r.height / 2}};
            if (b->shortcut) {
                ways.emplace_back().keys_down = {*b->shortcut};
            }
            if (b->is_default) {
                ways.emplace_back().keys_down = {engine::key::confirm};
            }
            bool was_reached = false;
            for (const engine::frame_input& in : ways) {
                if (!b || !c.cover || world_->active_scene_name() != GetParam()) {
                    break;
                }
                show_with_parents(b->object());
                b->set_enabled(true);
                b->interactable = true;
                show_with_parents(c.cover->object());
                c.cover->set_enabled(true);
                const std::vector<engine::button*> reachable = engine::reachable_buttons(*world_);
                const int before = b->presses();
                was_reached = was_reached || std::find(reachable.begin(), reachable.end(),
                                                       b.get()) != reachable.end();
                world_->run_frame(in);
                was_reached = was_reached || (b && b->presses() != before);
            }
            if (was_reached) {
                reached.push_back({cover_name, name});
            }
        }
        return reached;
    }

    std::unique_ptr<engine::world> world_;
};

TEST_P(CoverReach, NoButtonUnderADialoguePanelOrScreenCanBePressed) {
    open();
    const std::size_t count = covers().size();
    std::vector<cover_pair> listed;
    std::vector<cover_pair> reached;
    for (std::size_t i = 0; i < count; ++i) {
        // Each cover over a freshly built scene, so one test's presses leave the next alone.
        open();
        for (const cover_pair& p : reached_under(i, listed)) {
            reached.push_back(p);
        }
    }
    std::string named;
    for (const cover_pair& p : reached) {
        named += " " + p.button + " under " + p.cover + ";";
    }
    EXPECT_TRUE(reached.empty()) << GetParam() << ":" << named;

    // The list holds the pairs a player meets.
    const auto has = [&](const std::string& cover, const std::string& button) {
        return std::any_of(listed.begin(), listed.end(), [&](const cover_pair& p) {
            return p.cover == cover && p.button == button;
        });
    };
    if (GetParam() == "Level0") {
        for (const auto& [cover, button] :
             std::vector<cover_pair>{{"pauseDialogue", "Tap_ToContinue"},
                                     {"respawnDialogue", "onNextClick"},
                                     {"respawnDialogue", "respawn"},
                                     {"loading_panel", "onResumeClick"},
                                     {"game_Objective_obj", "pause"}}) {
            EXPECT_TRUE(has(cover, button)) << button << " under " << cover;
        }
    }
    if (GetParam() == "Store") {
        EXPECT_TRUE(has("Level Panel", "Start")) << "the level select over the garage";
    }
}

std::vector<std::string> every_scene() {
    std::vector<std::string> scenes{"Splash", "Store"};
    for (int level = 0; level < track_count; ++level) {
        scenes.push_back(track_scene_name(level));
    }
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(Scenes, CoverReach, ::testing::ValuesIn(every_scene()),
                         [](const auto& scene) { return scene.param; });

} // namespace
} // namespace content
