/*
 * Plays the screens before a level (splash, menu, garage, level select and loading bar) in a
 * headless world and checks their wiring and the way from one to the next. Each test builds a
 * front_run under its own directory name, loads a scene, then presses buttons by label and counts
 * frames. Components are read straight from the world, while player progress sits in Data_Utility
 * and a few static instances. The expect_ helpers check how the Store scene is put together; the
 * later tests follow what a player does in it. References into a scene are fetched again after a
 * restart, because the world that owned them is gone.
 */
#include "content/front_run.hpp"
#include "content/loading/garage_prices.hpp"
#include "content/scenes/showroom.hpp"
#include "content/scenes/store_scene.hpp"
#include "engine/camera.hpp"
#include "engine/ui.hpp"
#include "game/cameras/smooth_camera_2d.hpp"
#include "game/flow/auto_load.hpp"
#include "game/flow/splash.hpp"
#include "game/garage/store_manager.hpp"
#include "game/level_select/level_screen.hpp"
#include "game/level_select/level_screen_simple.hpp"
#include "game/menu/menu_manager.hpp"
#include "game/progress/data_utility.hpp"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace content {
namespace {

using test::front_run;
using velmaro::Data_Utility;

// The splash bar's fill: 109 advances of 0.01 and the load at the 110th step, the first step
// taken as the scene opens.
constexpr int splash_frames = 109;
// Enough for a loading bar of the default step, which the first one of a run keeps.
constexpr int bar_frames = 130;
// The level select draws its screen 0.11 s after it opens.
constexpr int level_select_opening_frames = 10;

// Passing true takes in components on inactive objects, which the tests need: the garage's
// Store_Manager is fetched this way while the menu still hides its object. The reference belongs
// to the current world, so it must not be kept across a restart.
template <class T> T& only(engine::world& w) {
    const auto all = w.find_components<T>(true);
    EXPECT_EQ(all.size(), 1u);
    return *all.front();
}

// An unset handle counts as not shown, so a false result alone does not prove that the reference
// is wired; the wiring tests check that apart. An object that is active itself still counts as
// hidden when a parent is inactive.
bool shown(const engine::handle<engine::game_object>& go) {
    return go && go->active_in_hierarchy();
}

// Every label a button of the scene answers to, with the number of buttons answering to it.
std::map<std::string, int> button_labels(engine::world& w) {
    std::map<std::string, int> labels;
    // Buttons on hidden panels count too, so one pass covers the menu, the garage and the
    // dialogues whichever of them is open.
    for (auto* b : w.find_components<engine::button>(true)) {
        ++labels[b->label()];
    }
    return labels;
}

// Labels carry their argument, so the on and off buttons of one setting are two entries, such as
// sound(false) and sound(true). The list holds what both forms of the Store share; each wiring
// test adds the labels of its own level select to a copy.
const std::vector<std::string> menu_and_garage_operations{"play",
                                                          "more",
                                                          "share",
                                                          "fbShare",
                                                          "setting",
                                                          "OnShowLeaderBoard",
                                                          "backToMenu",
                                                          "sound(false)",
                                                          "sound(true)",
                                                          "music(false)",
                                                          "music(true)",
                                                          "noButton",
                                                          "yesButton",
                                                          "Previous_Vehicle",
                                                          "Next_Vehicle",
                                                          "Purchase_Vehicle",
                                                          "Start_",
                                                          "back_To_Menu",
                                                          "Upgrade_Drift",
                                                          "PurchaseDrift(1)",
                                                          "PurchaseDrift(2)",
                                                          "Close_Drift",
                                                          "Rewarded_Dialogue",
                                                          "Watch_Rewarded_Video",
                                                          "Close_Rewarded_Dialogue",
                                                          "Back_To_Store"};

// Checks two ways a button can be pressed: by the operation it is labelled with and by its
// object's name. Both have to lead to one button. Buttons beyond the list are accepted, but they
// too need a handler and a name of their own.
void expect_buttons(engine::world& w, const std::vector<std::string>& operations) {
    const auto labels = button_labels(w);
    for (const auto& op : operations) {
        const auto it = labels.find(op);
        // A missing label and a doubled one both fail here: the first is not in the map, the
        // second has a count of 2 or more.
        EXPECT_TRUE(it != labels.end() && it->second == 1)
            << "one button of the scene answers to " << op;
    }
    std::set<std::string> names;
    for (auto* b : w.find_components<engine::button>(true)) {
        EXPECT_TRUE(b->on_click) << b->object().name() << " is bound to nothing";
        // insert() returns false in second when the name is already in the set, so the message
        // names the later of two buttons that share a name.
        EXPECT_TRUE(names.insert(b->object().name()).second)
            << "a script's press of " << b->object().name() << " would be ambiguous";
    }
}

// Holds for both forms of the Store, whichever level select it has. An ASSERT that fails in here
// leaves this helper but not the test that called it.
void expect_garage_wired(engine::world& w) {
    auto& s = only<velmaro::Store_Manager>(w);
    ASSERT_EQ(s.PlayerObj.size(), 6u);
    for (const auto& car : s.PlayerObj) {
        EXPECT_TRUE(car && car->active_self()) << "every car is on show where the camera goes";
    }
    // The expected prices are read from the same price file, not written out here, so a change of
    // price in the file needs no change in the test.
    const garage_prices prices = load_garage_prices(garage_prices_file());
    EXPECT_EQ(s.Vehicle_Prices, prices.car_prices);
    EXPECT_EQ(s.drift_Prices, prices.drift_prices);
    // A failure reports just the position in this list, counted from 0: reference 3 is Start_Btn.
    // Keep the order in mind when adding a field, since entries after it get new numbers.
    const std::vector<bool> references{bool(s.main_camera),
                                       bool(s.Menu_Panel),
                                       bool(s.level_panel),
                                       bool(s.Start_Btn),
                                       bool(s.Buy_Btn),
                                       bool(s.drift_UpgradeObj),
                                       bool(s.purchased_text),
                                       bool(s.rewarded_Dialogue_Obj),
                                       bool(s.Cash_text),
                                       bool(s.DriftCash_text1),
                                       bool(s.DriftCash_text2),
                                       bool(s.Update_Drift_Btn),
                                       bool(s.Next_Btn),
                                       bool(s.Previous_Btn),
                                       bool(s.Vehicle_Price_Text),
                                       bool(s.loading_text_Video),
                                       bool(s.Not_Enough_Cash),
                                       bool(s.Not_Enough_CashOnDialogue),
                                       bool(s.Drift_Slider),
                                       bool(s.Speed_Slider),
                                       bool(s.Brake_Slider),
                                       bool(s.mainCamera),
                                       bool(s.menuCamera)};
    for (std::size_t i = 0; i < references.size(); ++i) {
        EXPECT_TRUE(references[i]) << "Store_Manager reference " << i;
    }
    EXPECT_TRUE(s.main_camera->get<velmaro::SmoothCamera2D>());
    // main_camera is the game object and mainCamera the camera component on it. The two fields
    // have to name the same camera, or the garage would move one and switch another.
    EXPECT_EQ(s.mainCamera.get(), s.main_camera->get<engine::camera>());

    auto& m = only<velmaro::Menu_Manager>(w);
    // Numbered from 0 like the list above, row by row: reference 4 is Store_Panel.
    const std::vector<bool> menu_references{
        bool(m.menu),          bool(m.quitDialogue), bool(m.settingDialogue),
        bool(m.loading_panel), bool(m.Store_Panel),  bool(m.soundOn),
        bool(m.soundOff),      bool(m.musicOn),      bool(m.musicOff),
        bool(m.ghostOn),       bool(m.ghostOff),     bool(m.quality_dropdown),
        bool(m.mainCamera),    bool(m.menuCamera)};
    for (std::size_t i = 0; i < menu_references.size(); ++i) {
        EXPECT_TRUE(menu_references[i]) << "Menu_Manager reference " << i;
    }
    // The menu and the garage hide and show each other, so both managers must point at the same
    // two panels and the same two cameras. With a different object on one side, a screen could be
    // opened by one manager and never closed by the other.
    EXPECT_EQ(m.Store_Panel.get(), &s.object());
    EXPECT_EQ(s.Menu_Panel.get(), m.menu.get());
    EXPECT_EQ(m.mainCamera, s.mainCamera);
    EXPECT_EQ(m.menuCamera, s.menuCamera);
    EXPECT_TRUE(m.loading_panel->get<velmaro::Loading_Level>()->isTempLoading);
    // Six entries give the choices 0 to 5; the settings test picks 3 and expects the platform's
    // quality level to take that same number.
    EXPECT_EQ(m.quality_dropdown->options.size(), 6u);
}

// Both level selects load through such a panel. It starts inactive and carries the same Splash
// component that fills the bar of the opening scene, here with isGameLevel set. Were it active
// from the start, its bar could fill before a level is chosen.
void expect_level_loading_panel(const engine::handle<engine::game_object>& panel) {
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->active_self());
    auto* splash = panel->get_in_children<velmaro::Splash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isGameLevel);
    EXPECT_TRUE(splash->loadingSlider);
}

// Reads the scene list without loading a scene. Level0 at index 2 means that a level's number and
// its scene index differ by two at that point.
TEST(FrontScenes, BuildListStartsWithTheSplashThenStoreThenTheLevels) {
    front_run run("build_list");
    const auto& scenes = run.world().scenes();
    EXPECT_EQ(scenes.index_of("Splash"), 0);
    EXPECT_EQ(scenes.index_of("Store"), 1);
    EXPECT_EQ(scenes.index_of("Level0"), 2);
}

TEST(FrontScenes, SplashBarLoadsStoreAt110StepsLeavingOneRootObject) {
    front_run run("splash");
    run.world().load_scene_now("Splash");
    // The slider belongs to the Splash scene, so it is read just until the switch to Store and not
    // after it.
    auto& bar = *only<velmaro::Splash>(run.world()).loadingSlider;
    EXPECT_FLOAT_EQ(bar.value(), 0.01f) << "the first step runs as the scene opens";
    // With the step taken at opening, these 108 frames make 109 advances. They would add up to
    // 1.09, yet the bar is expected to read 1.0, and the scene has not changed yet.
    run.frames(splash_frames - 1);
    EXPECT_TRUE(run.in_scene("Splash"));
    EXPECT_FLOAT_EQ(bar.value(), 1.0f) << "the bar shows full before the switch";
    run.frame();
    EXPECT_TRUE(run.in_scene("Store"));
    // The object carrying AutoLoad outlives the switch from Splash to Store. A count of 2 would
    // mean that the Store had added a second one beside it.
    EXPECT_EQ(run.world().find_components<velmaro::AutoLoad>().size(), 1u);
    EXPECT_TRUE(velmaro::AutoLoad::Instance);
}

TEST(FrontScenes, FirstStartCreatesTheSoundSettingsKeysBesideTheSoundPlayer) {
    front_run run("sound_keys");
    engine::world& w = run.world();
    // The keys have to be missing first, or the values of 1 below could be left from earlier.
    // Reading with -1 as the default then tells a stored value from an absent key.
    ASSERT_FALSE(w.preferences().has_key("SFX"));
    w.load_scene_now("Splash");
    EXPECT_EQ(w.preferences().get_int("SFX", -1), 1);
    EXPECT_EQ(w.preferences().get_int("BackgroundSound", -1), 1);

    // A later scene keeps what is stored.
    w.preferences().set_int("SFX", 0);
    // Carries the run into the Store, whose start must not write the default of 1 over the 0
    // stored just before.
    run.frames(splash_frames);
    ASSERT_TRUE(run.in_scene("Store"));
    EXPECT_EQ(w.preferences().get_int("SFX", -1), 0);
    // Turning the sound setting off leaves the listener's volume at full.
    EXPECT_EQ(w.audio().listener_volume(), 1.0f);
}

TEST(FrontScenes, StoreWithTheCardSelectWiresEveryButtonAndReference) {
    front_run run("wiring_card");
    run.world().load_scene_now("Store");
    // A copy, so that the shared list stays as it is for the test of the grid.
    auto ops = menu_and_garage_operations;
    ops.insert(ops.end(), {"Load_level", "Next_Level", "Previous_Level"});
    expect_buttons(run.world(), ops);
    expect_garage_wired(run.world());
    // The two level selects exclude each other: without the grid preference the Store has the
    // card, and the grid's component is absent even among inactive objects.
    EXPECT_TRUE(run.world().find_components<velmaro::Level_ScreenSimple>(true).empty());

    auto& ls = only<velmaro::Level_Screen>(run.world());
    EXPECT_EQ(ls.store_Panel.get(), &only<velmaro::Store_Manager>(run.world()).object());
    EXPECT_EQ(&ls.object(), only<velmaro::Store_Manager>(run.world()).level_panel.get());
    EXPECT_TRUE(ls.level_Image && ls.locked_Image && ls.level_Objective_Text &&
                ls.more_levels_text && ls.Previous_Btn && ls.Next_Btn);
    ASSERT_EQ(ls.levels_Sprites.size(), 10u);
    // Sprites are indexed by level number from 0, so the tenth and last one belongs to Level9.
    EXPECT_EQ(ls.levels_Sprites[9], "track:Level9");
    expect_level_loading_panel(ls.loadingPanel);
}

TEST(FrontScenes, StoreWithTheGridWiresOneButtonPerLevel) {
    front_run run("wiring_grid");
    // Stored before the Store loads, so that the scene comes up with the grid in place of the
    // card.
    run.world().preferences().set_int(level_select_grid_key, level_select_grid_on);
    run.world().load_scene_now("Store");
    auto ops = menu_and_garage_operations;
    for (int level = 0; level < 10; ++level) {
        // Gives Load_Level(0) to Load_Level(9). The grid's label has a capital L in Level and a
        // number, unlike the card's Load_level, which loads the level on display.
        ops.push_back("Load_Level(" + std::to_string(level) + ")");
    }
    expect_buttons(run.world(), ops);
    expect_garage_wired(run.world());
    EXPECT_TRUE(run.world().find_components<velmaro::Level_Screen>(true).empty());

    auto& grid = only<velmaro::Level_ScreenSimple>(run.world());
    ASSERT_EQ(grid.Levels_Images.size(), 10u);
    ASSERT_EQ(grid.locked_Images.size(), 10u);
    for (const auto& b : grid.Levels_Images) {
        ASSERT_TRUE(b);
        // The outline marks the current level, so each level button needs one, even while it is
        // switched off.
        EXPECT_NE(b->get<engine::outline>(), nullptr) << b->name();
    }
    EXPECT_TRUE(grid.morelevels_text);
    expect_level_loading_panel(grid.loadingPanel);
}

// Splash -> menu -> play -> garage -> start -> card -> Level0, pressed as a script would.
TEST(FrontScenes, NewPlayerGoesFromTheSplashThroughTheCardToLevel0) {
    front_run run("journey_card");
    engine::world& w = run.world();
    w.load_scene_now("Splash");
    // run_until tests its condition before each frame and returns the number of frames run. The
    // exact 109 pins the length of the bar: the first of the 110 steps was taken on loading.
    ASSERT_EQ(run.run_until([&] { return run.in_scene("Store"); }, bar_frames), splash_frames);
    run.frame();
    auto& menu = velmaro::Menu_Manager::instance.require();
    auto& garage = only<velmaro::Store_Manager>(w);
    EXPECT_TRUE(shown(menu.menu));
    EXPECT_FALSE(garage.object().active_self());
    EXPECT_TRUE(menu.menuCamera->enabled());
    EXPECT_FALSE(menu.mainCamera->enabled());

    run.press("play");
    EXPECT_FALSE(shown(menu.menu));
    EXPECT_TRUE(garage.object().active_self());
    EXPECT_TRUE(shown(menu.loading_panel)) << "the garage opens under its loading overlay";
    EXPECT_TRUE(menu.mainCamera->enabled());
    EXPECT_FALSE(menu.menuCamera->enabled());
    // run_until gives -1 when the frames run out and 0 when the condition already holds, so a
    // result of 0 or more is a success.
    ASSERT_GE(run.run_until([&] { return !shown(menu.loading_panel); }, bar_frames), 0);
    // The interstitial the bar's end shows covers the garage until it closes.
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0)
        << "car 0 is owned";
    // The garage offers Start_ for an owned car and the purchase button for one still to be
    // bought, so the two are not within reach together.
    EXPECT_FALSE(run.button_active("Purchase_Vehicle"));
    EXPECT_EQ(garage.Cash_text->value, "0");

    run.press("Start_");
    auto& card = only<velmaro::Level_Screen>(w);
    EXPECT_TRUE(card.object().active_self());
    EXPECT_FALSE(garage.object().active_self());
    run.frames(level_select_opening_frames);
    EXPECT_EQ(card.level_Objective_Text->value, "Objective 1");
    EXPECT_EQ(card.level_Image->sprite(), "track:Level0");
    EXPECT_FALSE(shown(card.locked_Image));

    run.press("Load_level");
    ASSERT_TRUE(shown(card.loadingPanel));
    // The level select hands its choice to the bar as a scene name, which must be set by the time
    // the panel shows.
    EXPECT_EQ(card.loadingPanel->get<velmaro::Splash>()->level_name, "Level0");
    ASSERT_GE(run.run_until([&] { return run.in_scene("Level0"); }, bar_frames), 0);
    EXPECT_EQ(w.find_components<velmaro::AutoLoad>().size(), 1u);
}

TEST(FrontScenes, GridLoadsAnUnlockedLevelAndIgnoresALockedOne) {
    front_run run("journey_grid");
    engine::world& w = run.world();
    w.preferences().set_int(level_select_grid_key, level_select_grid_on);
    w.load_scene_now("Store");
    run.frame();
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
    run.press("Start_");
    run.frames(level_select_opening_frames);
    auto& grid = only<velmaro::Level_ScreenSimple>(w);
    // A new player has level 0 unlocked and current; the nine others show their lock and no
    // outline.
    EXPECT_TRUE(grid.Levels_Images[0]->get<engine::outline>()->enabled()) << "current level";
    EXPECT_FALSE(grid.locked_Images[0]->active_self());
    for (int level = 1; level < 10; ++level) {
        EXPECT_TRUE(grid.locked_Images[level]->active_self()) << "level " << level;
        EXPECT_FALSE(grid.Levels_Images[level]->get<engine::outline>()->enabled());
    }

    // The locked level is tried first, while the panel is still hidden. After level 0 is chosen
    // the panel is showing, and the same check could no longer tell whether level 3 had opened it.
    run.press("Load_Level(3)");
    EXPECT_FALSE(shown(grid.loadingPanel)) << "a locked level loads nothing";
    run.press("Load_Level(0)");
    ASSERT_TRUE(shown(grid.loadingPanel));
    ASSERT_GE(run.run_until([&] { return run.in_scene("Level0"); }, bar_frames), 0);
}

TEST(FrontScenes, GridLoadsEveryUnlockedLevelUpToTheLast) {
    // Level 5 lies in the middle and level 9 is the last. Each pass has its own world and data
    // directory, so the second does not start from what the first has stored.
    for (const int level : {5, 9}) {
        front_run run("grid_level_" + std::to_string(level));
        engine::world& w = run.world();
        w.preferences().set_int(level_select_grid_key, level_select_grid_on);
        w.load_scene_now("Store");
        run.frame();
        // Unlocks the levels directly in the shared progress. This comes after the Store has
        // loaded and before the level select opens, so that the grid draws itself from the changed
        // values.
        std::fill(Data_Utility::_Level.begin(), Data_Utility::_Level.end(), 1);
        run.press("play");
        ASSERT_GE(run.run_until([&] { return run.button_active("Start_"); }, bar_frames), 0);
        run.press("Start_");
        run.frames(level_select_opening_frames);
        auto& grid = only<velmaro::Level_ScreenSimple>(w);
        // The value is a count, 10, and not the highest index. Level 9 is therefore still within
        // range and must load without the text about more levels.
        EXPECT_EQ(grid.Last_LevelNumber, static_cast<int>(grid.Levels_Images.size()));
        run.press("Load_Level(" + std::to_string(level) + ")");
        EXPECT_FALSE(shown(grid.morelevels_text)) << level;
        ASSERT_TRUE(shown(grid.loadingPanel)) << level;
        const std::string scene = "Level" + std::to_string(level);
        EXPECT_GE(run.run_until([&] { return run.in_scene(scene); }, bar_frames), 0) << scene;
    }
}

// The back key while a chosen level's bar fills returns the level select to the garage under
// the bar, which goes on and loads the level: a bar hidden with the level select would start
// again, and load the level unasked, when the player next opened it.
TEST(FrontScenes, AChosenLevelLoadsThoughTheBackKeyIsPressedWhileItsBarFills) {
    front_run run("back_while_loading");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    auto& menu = velmaro::Menu_Manager::instance.require();
    run.press("play");
    ASSERT_GE(run.run_until([&] { return !shown(menu.loading_panel); }, bar_frames), 0);
    run.press("Start_");
    run.frames(level_select_opening_frames);
    auto& card = only<velmaro::Level_Screen>(w);
    run.press("Load_level");
    ASSERT_TRUE(shown(card.loadingPanel));
    // 109 / 2 gives 54 frames, so the back key arrives while the bar is about half full.
    const int half_way = splash_frames / 2;
    run.frames(half_way);

    run.back_key();
    EXPECT_FALSE(card.object().active_self());
    EXPECT_TRUE(only<velmaro::Store_Manager>(w).object().active_self());
    EXPECT_TRUE(shown(card.loadingPanel)) << "the bar goes on filling";
    // 55 frames are left to finish in. A bar that had begun again would need about twice as many
    // and run out here.
    EXPECT_GE(run.run_until([&] { return run.in_scene("Level0"); }, splash_frames - half_way), 0);
}

// Each back key closes one screen: level select, garage, then the menu's quit dialogue.
TEST(FrontScenes, BackKeyGoesBackOneScreenAPress) {
    front_run run("back_key");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    auto& menu = velmaro::Menu_Manager::instance.require();
    auto& garage = only<velmaro::Store_Manager>(w);
    run.press("play");
    ASSERT_GE(run.run_until([&] { return !shown(menu.loading_panel); }, bar_frames), 0);
    run.press("Start_");
    run.frames(level_select_opening_frames);
    ASSERT_TRUE(shown(garage.level_panel));

    run.back_key();
    // The first press returns to the garage and no further: the garage is active and the menu
    // still hidden.
    EXPECT_FALSE(shown(garage.level_panel));
    EXPECT_TRUE(garage.object().active_self());
    EXPECT_FALSE(shown(menu.menu));

    run.back_key();
    EXPECT_FALSE(garage.object().active_self());
    EXPECT_TRUE(shown(menu.menu));
    EXPECT_FALSE(shown(menu.quitDialogue));
    // The camera has to change back along with the panel, or the menu would open in the garage's
    // view.
    EXPECT_TRUE(menu.menuCamera->enabled());

    run.back_key();
    EXPECT_TRUE(shown(menu.quitDialogue));
    // Its interstitial first.
    ASSERT_GE(run.run_until([&] { return run.button_active("noButton"); }, 600), 0);
    run.press("noButton");
    EXPECT_FALSE(shown(menu.quitDialogue));
}

// The quit dialogue stands over the play button: a tap on the dialogue beside its buttons
// must not start the game behind it.
TEST(FrontScenes, DialoguesKeepTapsFromTheScreenUnderThem) {
    front_run run("dialogue_taps");
    run.world().load_scene_now("Store");
    run.frame();
    auto& menu = velmaro::Menu_Manager::instance.require();
    // A point in layout coordinates that lies over the dialogue and also over the play button
    // behind it. The test taps it twice, and the second tap proves that the first one would have
    // started the game had the dialogue let it through.
    const engine::vec2 beside_yes_and_no{1000, 740};
    run.back_key();
    ASSERT_TRUE(shown(menu.quitDialogue));
    run.tap(beside_yes_and_no);
    EXPECT_TRUE(shown(menu.menu));
    EXPECT_FALSE(shown(menu.Store_Panel));
    run.press("noButton");
    run.tap(beside_yes_and_no);
    EXPECT_TRUE(shown(menu.Store_Panel)) << "with the dialogue closed the tap plays";
}

TEST(FrontScenes, GarageCameraFramesTheCarShown) {
    front_run run("garage_camera");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Next_Vehicle"); }, bar_frames), 0);
    auto& garage = only<velmaro::Store_Manager>(w);
    // Gives the place of a car in the viewport of the garage camera, to be compared with the place
    // the camera is set to hold it at.
    const auto framed = [&](int car) {
        const engine::vec3 p = garage.PlayerObj[static_cast<std::size_t>(car)]->position();
        return garage.mainCamera->world_to_viewport({p.x, p.y});
    };
    run.press("Next_Vehicle");
    EXPECT_EQ(Data_Utility::Current_Player, 1);
    // The camera glides to the next car instead of jumping, so it gets 60 frames to settle before
    // its aim is measured.
    run.frames(60);
    const auto& follow = *garage.main_camera->get<velmaro::SmoothCamera2D>();
    // The follow component's own x and y are the expected viewport position, so moving the car to
    // another part of the picture does not break the test. The tolerance is 0.01 of the viewport.
    EXPECT_NEAR(framed(1).x, follow.x, 0.01f);
    EXPECT_NEAR(framed(1).y, follow.y, 0.01f);
    EXPECT_EQ(garage.Vehicle_Price_Text->value,
              "Price: " + std::to_string(garage.Vehicle_Prices[1]));
}

TEST(FrontScenes, DriftUpgradeAndRewardedDialogueButtonsReachTheGarage) {
    front_run run("garage_buttons");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    run.press("play");
    ASSERT_GE(run.run_until([&] { return run.button_active("Upgrade_Drift"); }, bar_frames), 0);
    auto& garage = only<velmaro::Store_Manager>(w);
    const int level_1_price = garage.drift_Prices[0];
    // Exactly the price of the first upgrade, so the purchase succeeds at the limit and leaves 0,
    // which is then too little for car 1. The price of level 1 is at index 0.
    Data_Utility::Total_Cash = level_1_price;

    run.press("Upgrade_Drift");
    ASSERT_TRUE(shown(garage.drift_UpgradeObj));
    EXPECT_EQ(garage.DriftCash_text1->value, std::to_string(level_1_price));
    run.press("PurchaseDrift(1)");
    // Indexed by upgrade level, so entry 1 is the one that PurchaseDrift(1) marks as bought.
    EXPECT_EQ(Data_Utility::_PlayerDrift[1], 1);
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 1);
    EXPECT_EQ(Data_Utility::Total_Cash, 0);
    EXPECT_EQ(garage.purchased_text->value, "Purchased Successfully");
    run.press("Close_Drift");
    EXPECT_FALSE(shown(garage.drift_UpgradeObj));

    run.press("Next_Vehicle");
    run.press("Purchase_Vehicle");
    EXPECT_TRUE(shown(garage.rewarded_Dialogue_Obj)) << "car 1 costs more than the cash left";
    EXPECT_TRUE(shown(garage.Not_Enough_CashOnDialogue));
    run.press("Watch_Rewarded_Video");
    EXPECT_EQ(garage.loading_text_Video->value, "Loading");
    // The back key skips the video, which covers the dialogue.
    run.back_key();
    run.press("Close_Rewarded_Dialogue");
    EXPECT_FALSE(shown(garage.rewarded_Dialogue_Obj));
    // Opened by its own button and not by a failed purchase, the same dialogue must not keep the
    // text about too little cash from the time before.
    run.press("Rewarded_Dialogue");
    EXPECT_TRUE(shown(garage.rewarded_Dialogue_Obj));
    EXPECT_FALSE(shown(garage.Not_Enough_CashOnDialogue));
}

TEST(FrontScenes, SettingsChosenInTheMenuSurviveARestart) {
    front_run run("settings");
    run.world().load_scene_now("Store");
    run.frame();
    run.press("setting");
    // A pointer and not a reference, because the restart below destroys this menu and the variable
    // is then set to the new one.
    auto* menu = &velmaro::Menu_Manager::instance.require();
    ASSERT_TRUE(shown(menu->settingDialogue));
    run.press("sound(false)");
    run.press("music(false)");
    EXPECT_TRUE(shown(menu->soundOff));
    EXPECT_FALSE(shown(menu->soundOn));
    EXPECT_TRUE(shown(menu->musicOff));
    menu->quality_dropdown->choose(3);
    EXPECT_EQ(run.world().platform().quality_level(), 3);
    run.press("backToMenu");
    EXPECT_FALSE(shown(menu->settingDialogue));

    // Builds a new world on the same data directory, so the settings checked below have to come
    // from what the first run saved.
    run.restart();
    run.world().load_scene_now("Store");
    run.frame();
    menu = &velmaro::Menu_Manager::instance.require();
    EXPECT_EQ(Data_Utility::instance->sound, 0);
    EXPECT_EQ(Data_Utility::instance->music, 0);
    // Reads the icon's own flag, since the settings dialogue has not been opened in this run and
    // shown() also depends on the parents.
    EXPECT_TRUE(menu->soundOff->active_self());
    EXPECT_FALSE(menu->soundOn->active_self());
    EXPECT_TRUE(menu->musicOff->active_self());
    EXPECT_EQ(run.world().platform().quality_level(), 3);
    EXPECT_EQ(menu->quality_dropdown->value(), 3);
    run.press("setting");
    // Switching back on after the restart shows that the buttons still act on the restored value
    // and do not merely display it.
    run.press("sound(true)");
    EXPECT_EQ(Data_Utility::instance->sound, 1);
    EXPECT_TRUE(shown(menu->soundOn));
}

TEST(FrontScenes, StoreOpensOnTheGarageAfterACompletedLevel) {
    front_run run("after_level");
    // Set after front_run is built, as its constructor clears this static flag, and before the
    // Store loads. The destructor clears it again, so the next test starts on the menu.
    velmaro::Game_Manager::isLoadingADShow = true;
    run.world().load_scene_now("Store");
    run.frame();
    auto& menu = velmaro::Menu_Manager::instance.require();
    EXPECT_FALSE(shown(menu.menu));
    EXPECT_TRUE(shown(menu.Store_Panel));
    // The garage needs its own camera from the start here, since no press of play has switched
    // over from the menu's.
    EXPECT_TRUE(menu.mainCamera->enabled());
    EXPECT_FALSE(menu.menuCamera->enabled());
}

} // namespace
} // namespace content
