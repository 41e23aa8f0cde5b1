/*
 * Walks the menu, garage, level select and level dialogues through front_run and compares the
 * focused button with the set of reachable ones. The helpers work on object names, while
 * button_active takes the name of a press, so Play and play are two different things here. The
 * long tests are chains: a dialogue is opened, walked and closed, and the next step starts from
 * the screen that closing left. Changing a step can therefore upset the ones after it.
 */
#include "content/front_run.hpp"
#include "content/online_fixture.hpp"
#include "content/scenes/store_scene.hpp"
#include "engine/press_reach.hpp"
#include "game/garage/store_manager.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/menu/menu_manager.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

// Every dialogue of every scene driven with keys only: the focus starts on the default button,
// the arrows walk it through every button a press could reach, Enter presses the focused one
// and Escape the dialogue's back button, and nothing behind the topmost dialogue answers.
namespace content {
namespace {

using test::front_run;
using velmaro::GameStatus;

constexpr int bar_frames = 300;
// The completion's run-out before its dialogue and the interstitial ad shown with it, with a
// margin.
constexpr int result_frames = 400;

// The placeholder stands for no button, so a lost focus shows up as a mismatch in the comparisons
// instead of a null dereference.
std::string focused(front_run& run) {
    const engine::button* b = run.world().focused_button();
    return b == nullptr ? "(no focus)" : b->object().name();
}

// A set of names, so buttons reachable together need distinct names: two of one name would count
// once and cut the walk a step short.
std::set<std::string> reachable_names(front_run& run) {
    std::set<std::string> names;
    for (const engine::button* b : engine::reachable_buttons(run.world())) {
        names.insert(b->object().name());
    }
    return names;
}

// Down once per button visits them all; up as many times comes back to the start.
void expect_walk_reaches_every_button(front_run& run, const std::string& where) {
    const std::set<std::string> reachable = reachable_names(run);
    ASSERT_FALSE(reachable.empty()) << where;
    const std::string start = focused(run);
    std::set<std::string> seen{start};
    // With buttons A, B and C and the focus on A, three downs visit B, C and A again, so as many
    // steps as buttons cover them all and end at the start.
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        run.key(engine::key::down);
        seen.insert(focused(run));
    }
    // Equality works both ways: a button not visited and a focus that strayed to an unreachable
    // button both fail.
    EXPECT_EQ(seen, reachable) << where;
    EXPECT_EQ(focused(run), start) << where << ": the walk comes round";
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        run.key(engine::key::up);
    }
    EXPECT_EQ(focused(run), start) << where << ": up walks back";
}

// Moves the focus with the down key onto a button.
void focus_on(front_run& run, const std::string& name) {
    // One press more than there are buttons is allowed, so a name that cannot be reached ends the
    // loop and fails below. The buttons are counted again on each pass, and no key is sent when
    // the focus is there already.
    for (std::size_t i = 0; i <= reachable_names(run).size() && focused(run) != name; ++i) {
        run.key(engine::key::down);
    }
    ASSERT_EQ(focused(run), name);
}

// The key presses the named button, once.
void expect_key_presses(front_run& run, engine::key k, const std::string& name,
                        const std::string& where) {
    const engine::game_object* o = run.world().find(name);
    // Kept as a handle because the key may do away with the button; it is tested again before its
    // count is read.
    const engine::handle<engine::button> b = o != nullptr ? o->get<engine::button>() : nullptr;
    ASSERT_TRUE(b) << where << ": no " << name;
    const int before = b->presses();
    run.key(k);
    ASSERT_TRUE(b) << where;
    EXPECT_EQ(b->presses(), before + 1) << where << ": " << name;
}

// An unset handle counts as hidden, and so does an object that is active itself under a hidden
// parent.
bool shown(const engine::handle<engine::game_object>& o) {
    return o && o->active_in_hierarchy();
}

// The focus is moved with focus_on before each confirm but checked without it after each opening,
// since the default button is part of what is tested.
TEST(KeyWalk, EveryDialogueOfTheFrontScreens) {
    front_run run("key_walk_front");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    ASSERT_GE(run.run_until([&] { return run.button_active("play"); }, bar_frames), 0);
    auto& menu = velmaro::Menu_Manager::instance.require();

    EXPECT_EQ(focused(run), "Play");
    expect_walk_reaches_every_button(run, "menu");

    focus_on(run, "Settings");
    run.key(engine::key::confirm);
    ASSERT_TRUE(shown(menu.settingDialogue));
    EXPECT_EQ(focused(run), "Settings Close");
    expect_walk_reaches_every_button(run, "settings");
    expect_key_presses(run, engine::key::back, "Settings Close", "settings");
    EXPECT_FALSE(shown(menu.settingDialogue));
    // One back key must close one dialogue. If it also reached the menu beneath, the quit dialogue
    // would open, as it does for the next key below.
    EXPECT_FALSE(shown(menu.quitDialogue)) << "the back key closed the settings only";

    run.key(engine::key::back);
    ASSERT_TRUE(shown(menu.quitDialogue));
    EXPECT_EQ(focused(run), "Quit No");
    expect_walk_reaches_every_button(run, "quit");
    expect_key_presses(run, engine::key::back, "Quit No", "quit");
    EXPECT_FALSE(shown(menu.quitDialogue));
    EXPECT_TRUE(shown(menu.menu));

    focus_on(run, "Play");
    run.key(engine::key::confirm);
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
    const auto garages = w.find_components<velmaro::Store_Manager>(true);
    ASSERT_EQ(garages.size(), 1u);
    velmaro::Store_Manager& garage = *garages.front();
    EXPECT_EQ(focused(run), "Start");
    expect_walk_reaches_every_button(run, "garage");

    focus_on(run, "Free Cash");
    run.key(engine::key::confirm);
    ASSERT_TRUE(shown(garage.rewarded_Dialogue_Obj));
    EXPECT_EQ(focused(run), "Watch Video");
    expect_walk_reaches_every_button(run, "free cash");
    expect_key_presses(run, engine::key::back, "Rewarded Close", "free cash");
    EXPECT_FALSE(shown(garage.rewarded_Dialogue_Obj));
    // Back had to be used up by the dialogue on top and not passed on to the garage's own back
    // button.
    EXPECT_TRUE(garage.object().active_self()) << "the back key left the garage open";

    focus_on(run, "Drift Upgrade");
    run.key(engine::key::confirm);
    ASSERT_TRUE(shown(garage.drift_UpgradeObj));
    EXPECT_EQ(focused(run), "Drift Close");
    expect_walk_reaches_every_button(run, "drift upgrade");
    expect_key_presses(run, engine::key::back, "Drift Close", "drift upgrade");
    EXPECT_FALSE(shown(garage.drift_UpgradeObj));
    EXPECT_EQ(focused(run), "Start") << "the focus is back on the garage's default";

    focus_on(run, "Start");
    run.key(engine::key::confirm);
    ASSERT_TRUE(shown(garage.level_panel));
    EXPECT_EQ(focused(run), "Play Level");
    expect_walk_reaches_every_button(run, "level select");
    // Back from the level select leads to the garage, and a second back from there to the menu:
    // one screen for each key.
    expect_key_presses(run, engine::key::back, "Level Back", "level select");
    EXPECT_FALSE(shown(garage.level_panel));
    EXPECT_TRUE(run.button_active("Start_"));
    expect_key_presses(run, engine::key::back, "Garage Back", "garage");
    EXPECT_TRUE(shown(menu.menu));
}

// The online leaderboard and the card's RACE THE RECORD, while online scores are on: the board's
// close button has the focus and Escape presses it, the browsing keys turn its levels.
TEST(KeyWalk, TheOnlineBoardAndTheRecordButton) {
    front_run run("key_walk_online");
    engine::world& w = run.world();
    test::online_fixture online;
    // The fixture goes in before the Store loads, so the scene starts with online scores on.
    online.install(w);
    w.load_scene_now("Store");
    run.frame();
    ASSERT_GE(run.run_until([&] { return run.button_active("play"); }, bar_frames), 0);

    focus_on(run, "Leaderboard");
    run.key(engine::key::confirm);
    EXPECT_EQ(focused(run), "Board Close");
    expect_walk_reaches_every_button(run, "online board");
    // The browsing key presses the arrow wherever the focus is; the walk just before left it on
    // the close button.
    expect_key_presses(run, engine::key::next, "Next Board", "online board");
    EXPECT_TRUE(run.button_active("Previous_Board"));
    expect_walk_reaches_every_button(run, "online board, second level");
    expect_key_presses(run, engine::key::back, "Board Close", "online board");
    EXPECT_FALSE(run.button_active("closeBoard"));
    EXPECT_FALSE(shown(velmaro::Menu_Manager::instance.require().quitDialogue));

    focus_on(run, "Play");
    run.key(engine::key::confirm);
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
    focus_on(run, "Start");
    run.key(engine::key::confirm);
    EXPECT_EQ(focused(run), "Play Level");
    run.frames(10); // the card hides the first level's previous arrow once it has drawn
    EXPECT_TRUE(run.button_active("Race_Record"));
    expect_walk_reaches_every_button(run, "level select online");
    expect_key_presses(run, engine::key::back, "Level Back", "level select online");
}

// The grid of levels a preference picks instead of the card: the current level's tile has the
// focus, the arrows reach every tile, the back key goes back to the garage.
TEST(KeyWalk, TheLevelGrid) {
    front_run run("key_walk_grid");
    engine::world& w = run.world();
    // Set before the scene loads, so the Store already finds the choice when it comes up.
    w.preferences().set_int(level_select_grid_key, level_select_grid_on);
    w.load_scene_now("Store");
    run.frame();
    ASSERT_GE(run.run_until([&] { return run.button_active("play"); }, bar_frames), 0);
    // No focus_on here: the confirms rely on Play and then Start being the default buttons, which
    // the front screens' test checks.
    run.key(engine::key::confirm);
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
    run.key(engine::key::confirm);
    run.frames(60); // the grid marks its current level once it has drawn its tiles
    EXPECT_EQ(focused(run), "Level 0");
    expect_walk_reaches_every_button(run, "level grid");
    expect_key_presses(run, engine::key::back, "Level Back", "level grid");
    EXPECT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
}

struct level_case {
    const char* scene;
};

// Runs its test body once for each scene listed at the end; a scene added there must have an
// objective panel, a pause, a respawn and both results.
class LevelKeyWalk : public ::testing::TestWithParam<level_case> {};

// Opens the level and waits for its objective panel's button.
velmaro::Game_Manager& open_level(front_run& run, const std::string& scene) {
    run.world().load_scene_now(scene);
    // An EXPECT, since ASSERT returns without a value and cannot stand in a function that returns
    // one. The manager is fetched after the wait, when the new scene is up.
    EXPECT_GE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, bar_frames), 0);
    return velmaro::Game_Manager::instance.require();
}

void decide(front_run& run, velmaro::Game_Manager& gm, GameStatus result) {
    // The status is set directly instead of being driven to, and the dialogue then comes up over
    // the following frames.
    gm.current_Status = result;
    // Held by reference, so the wait reads the manager's handle as it stands on each frame. Shown
    // alone is not enough there: a button must answer too before a key is sent.
    const auto& dialogue =
        result == GameStatus::Game_Complete ? gm.completeDialogue : gm.failedDialogue;
    // The result's interstitial ad goes first; the dialogue is there under it.
    ASSERT_GE(
        run.run_until(
            [&] { return shown(dialogue) && !engine::reachable_buttons(run.world()).empty(); },
            result_frames),
        0);
}

TEST_P(LevelKeyWalk, ObjectivePauseRespawnAndBothResults) {
    const std::string scene = GetParam().scene;
    front_run run("key_walk_" + scene);
    velmaro::Game_Manager& gm = open_level(run, scene);

    EXPECT_EQ(focused(run), "Tap_ToContinue") << "the HUD lies under the objective panel";
    expect_walk_reaches_every_button(run, scene + " objective");
    expect_key_presses(run, engine::key::confirm, "Tap_ToContinue", scene + " objective");
    EXPECT_EQ(focused(run), "(no focus)") << "while driving the arrows are the car's";

    run.key(engine::key::back);
    ASSERT_TRUE(shown(gm.pauseDialogue));
    EXPECT_EQ(focused(run), "onResumeClick");
    expect_walk_reaches_every_button(run, scene + " pause");
    expect_key_presses(run, engine::key::confirm, "onResumeClick", scene + " pause");
    EXPECT_FALSE(shown(gm.pauseDialogue));
    // Paused a second time to try the other way out: confirm resumed above, and back must do so
    // too.
    run.key(engine::key::back);
    ASSERT_TRUE(shown(gm.pauseDialogue));
    expect_key_presses(run, engine::key::back, "onResumeClick", scene + " pause");
    EXPECT_FALSE(shown(gm.pauseDialogue)) << "one back key resumes, and does not pause again";
    EXPECT_EQ(gm.current_Status, GameStatus::Game_Play);

    run.frames(60);
    run.key(engine::key::respawn);
    ASSERT_TRUE(shown(gm.respawnDialogue));
    // Either button may have the focus here, so the check accepts both.
    EXPECT_TRUE(focused(run) == "respawn_Button" || focused(run) == "watchVideo_Button")
        << focused(run);
    expect_walk_reaches_every_button(run, scene + " respawn");
    expect_key_presses(run, engine::key::back, "close", scene + " respawn");
    EXPECT_FALSE(shown(gm.respawnDialogue));

    decide(run, gm, GameStatus::Game_Failed);
    EXPECT_EQ(focused(run), "onRestartClick");
    expect_walk_reaches_every_button(run, scene + " failed");
    expect_key_presses(run, engine::key::confirm, "onRestartClick", scene + " failed");
    EXPECT_FALSE(shown(gm.failedDialogue));
    // Failed again after the restart, on the same manager, to try the back key on this dialogue as
    // well.
    decide(run, gm, GameStatus::Game_Failed);
    expect_key_presses(run, engine::key::back, "onMenuClick", scene + " failed");

    // The menu press leaves the level, so it is opened afresh and a new reference taken.
    velmaro::Game_Manager& again = open_level(run, scene);
    // The objective panel's own button has the focus, so one confirm starts the drive.
    run.key(engine::key::confirm);
    decide(run, again, GameStatus::Game_Complete);
    EXPECT_EQ(focused(run), "onNextClick");
    expect_walk_reaches_every_button(run, scene + " complete");
    expect_key_presses(run, engine::key::confirm, "onNextClick", scene + " complete");

    // The press on the next button used up that result, so the back key needs another completed
    // run of the same scene.
    velmaro::Game_Manager& third = open_level(run, scene);
    run.key(engine::key::confirm);
    decide(run, third, GameStatus::Game_Complete);
    expect_key_presses(run, engine::key::back, "onMenuClick", scene + " complete");
}

// A drift level, a race and a flag hunt.
INSTANTIATE_TEST_SUITE_P(Levels, LevelKeyWalk,
                         ::testing::Values(level_case{"Level0"}, level_case{"Level1"},
                                           level_case{"Level2"}),
                         [](const auto& c) { return std::string(c.param.scene); });

} // namespace
} // namespace content
