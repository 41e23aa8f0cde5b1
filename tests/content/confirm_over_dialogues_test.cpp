/*
 * Walks the Store scene from the menu into the garage and presses Enter with the settings, the
 * free-cash offer and the upgrades open in turn. Each step checks that the screen behind the
 * dialogue stayed as it was, and leaves the state the next step starts from, so their order
 * matters.
 */
#include "content/front_run.hpp"
#include "game/garage/store_manager.hpp"
#include "game/menu/menu_manager.hpp"

#include <gtest/gtest.h>
#include <string>

namespace content {
namespace {

using test::front_run;

constexpr int bar_frames = 300;

// An empty handle counts as not shown, and so does an object under a hidden parent.
bool shown(const engine::handle<engine::game_object>& go) {
    return go && go->active_in_hierarchy();
}

// Enter presses the default button of the topmost open dialogue: never START or PLAY behind
// it.
TEST(ConfirmOverDialogues, EnterLeavesTheScreenUnderAnOpenDialogueAlone) {
    front_run run("confirm_dialogues");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    ASSERT_GE(run.run_until([&] { return run.button_active("play"); }, bar_frames), 0);
    auto& menu = velmaro::Menu_Manager::instance.require();

    run.press("setting");
    ASSERT_TRUE(shown(menu.settingDialogue));
    run.key(engine::key::confirm);
    EXPECT_TRUE(shown(menu.menu)) << "PLAY stays behind the settings";
    EXPECT_FALSE(shown(menu.settingDialogue)) << "Enter closes the settings";
    EXPECT_FALSE(shown(menu.Store_Panel));

    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
    const auto garages = w.find_components<velmaro::Store_Manager>(true);
    ASSERT_EQ(garages.size(), 1u);
    velmaro::Store_Manager& garage = *garages.front();
    // The free-cash offer's default is its video, which then takes the screen.
    run.press("Rewarded_Dialogue");
    run.key(engine::key::confirm);
    EXPECT_TRUE(garage.object().active_self()) << "START stays behind the free-cash offer";
    EXPECT_FALSE(shown(garage.level_panel));
    EXPECT_FALSE(garage.loading_text_Video->value.empty()) << "Enter asked for the video";
    // Gives the video time to pass before the next press, since it holds the screen.
    run.frames(bar_frames);

    run.press("Upgrade_Drift");
    run.key(engine::key::confirm);
    EXPECT_FALSE(shown(garage.drift_UpgradeObj)) << "Enter closes the upgrades";
    EXPECT_FALSE(shown(garage.level_panel)) << "START stays behind the upgrades";
    // The same key again, now with the upgrades closed: this shows that START does answer Enter,
    // so the earlier checks did not pass merely because the key was dead.
    run.key(engine::key::confirm);
    EXPECT_TRUE(shown(garage.level_panel)) << "with no dialogue open, Enter presses START";
}

} // namespace
} // namespace content
