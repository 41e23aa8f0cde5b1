/*
 * Runs the main menu in a headless world and checks its panels, cameras, switches, ads and stored
 * settings. build() lays out the scene and wires the manager, and the first frame then runs the
 * menu's opening steps, which read the stored settings and the completed-level flag. Whatever a
 * test wants the opening to see must therefore be set before that frame, and after open_world()
 * where it belongs to the world. Later steps call the manager's button methods or press the back
 * key, then take the clicks and ad placements, which empties both records for the next step.
 */
#include "engine/audio.hpp"
#include "engine/camera.hpp"
#include "engine/ui.hpp"
#include "game/menu/menu_manager.hpp"
#include "game/replay/ghost_setting.hpp"
#include "menu/front_end_fixture.hpp"

#include <gmock/gmock.h>

using front_end_test::front_end_fixture;
using ::testing::ElementsAre;
using velmaro::Menu_Manager;

namespace {

// The pointers belong to the current world. After open_world() they are stale until build() fills
// them again, which is why restart() and the case loops go through open().
class MainMenu : public front_end_fixture {
protected:
    // The menu side of the "Store" scene as the scene has it before the menu opens.
    void build() {
        // The quit and settings dialogues are left active here, and so are both faces of each
        // switch. Closing the dialogues and picking the faces is the work of the opening steps, so
        // the tests can tell that those steps ran.
        menu_panel = &w().create("MenuPanel");
        quit = &w().create("QuitDialogue");
        settings = &w().create("SettingDialogue");
        overlay = &w().create("LoadingOverlay");
        overlay->set_active(false);
        garage = &w().create("StorePanel");
        garage->set_active(false);
        sound_on = &w().create("soundOn", settings);
        sound_off = &w().create("soundOff", settings);
        music_on = &w().create("musicOn", settings);
        music_off = &w().create("musicOff", settings);
        ghost_on = &w().create("ghostOn", settings);
        ghost_off = &w().create("ghostOff", settings);
        quality = &w().create("QualityDropdown", settings).add<engine::dropdown>();
        quality->options = {"0", "1", "2", "3", "4", "5"};
        // Gives the dropdown a value of its own, so a test can tell a stored quality that was
        // applied from one that was not.
        quality->set_value_silently(scene_quality);
        menu_camera = &w().create("MenuCamera").add<engine::camera>();
        garage_camera = &w().create("GarageCamera").add<engine::camera>();
        effect = &w().create("Engine").add<engine::audio_source>();
        effect->clip =
            std::make_shared<const engine::audio_clip>(engine::audio_clip{"engine", 2.0f});
        effect->loop = true;
        // The sound switch pauses and resumes the sources in this list, so the effect has to be
        // registered to be reached.
        velmaro::PlaySound::instance->awakeSoundSources.emplace_back(effect);

        manager = &w().create("MenuManager").add<Menu_Manager>();
        manager->menu = menu_panel;
        manager->quitDialogue = quit;
        manager->settingDialogue = settings;
        manager->loading_panel = overlay;
        manager->Store_Panel = garage;
        manager->soundOn = sound_on;
        manager->soundOff = sound_off;
        manager->musicOn = music_on;
        manager->musicOff = music_off;
        manager->ghostOn = ghost_on;
        manager->ghostOff = ghost_off;
        manager->quality_dropdown = quality;
        // mainCamera is the one that shows the garage; menuCamera shows the menu.
        manager->mainCamera = garage_camera;
        manager->menuCamera = menu_camera;
        // Captures the manager's address by value, so the callback stays with the manager of its
        // own world even when the fixture's pointer moves on to a later one.
        quality->on_value_changed = [m = manager] { m->quality_Setting(); };
    }

    // The scene loads: the menu's opening steps run in the first frame.
    void open() {
        build();
        // One frame is enough for the opening steps. Their clicks and placements are dropped, so a
        // test that checks those calls build() and frames() itself.
        frames(1);
        take_clicks();
        take_placements();
    }

    void restart() {
        // The data directory stays the same, so preferences and the save file carry over while the
        // objects are new.
        open_world();
        open();
    }

    int scene_quality = 2;
    engine::game_object* menu_panel = nullptr;
    engine::game_object* quit = nullptr;
    engine::game_object* settings = nullptr;
    engine::game_object* overlay = nullptr;
    engine::game_object* garage = nullptr;
    engine::game_object* sound_on = nullptr;
    engine::game_object* sound_off = nullptr;
    engine::game_object* music_on = nullptr;
    engine::game_object* music_off = nullptr;
    engine::game_object* ghost_on = nullptr;
    engine::game_object* ghost_off = nullptr;
    engine::dropdown* quality = nullptr;
    engine::camera* menu_camera = nullptr;
    engine::camera* garage_camera = nullptr;
    engine::audio_source* effect = nullptr;
    Menu_Manager* manager = nullptr;
};

TEST_F(MainMenu, StartingTheGameShowsTheMenuWithTheMenuCamera) {
    // A stopped clock stands for a scene left while paused; the opening must set the scale back to
    // 1.
    w().set_time_scale(0);
    build();
    frames(1);
    EXPECT_EQ(Menu_Manager::instance.get(), manager);
    EXPECT_EQ(w().time_scale(), 1.0f);
    EXPECT_TRUE(menu_panel->active_self());
    EXPECT_FALSE(garage->active_self());
    EXPECT_FALSE(quit->active_self());
    EXPECT_FALSE(settings->active_self());
    EXPECT_TRUE(menu_camera->enabled());
    EXPECT_FALSE(garage_camera->enabled());
    EXPECT_EQ(w().platform().sleep_timeout(), engine::sleep_never);
    EXPECT_THAT(take_placements(), ElementsAre("RemoveAdmobNative", "ShowAdmobBannerTopLeft"));
    EXPECT_EQ(take_clicks(), 0);
}

TEST_F(MainMenu, AfterACompletedLevelTheSceneOpensOnTheGarage) {
    // The opening steps read this flag to choose between menu and garage, so it has to be set
    // before open().
    velmaro::Game_Manager::isLoadingADShow = true;
    open();
    EXPECT_FALSE(menu_panel->active_self());
    EXPECT_TRUE(garage->active_self());
    EXPECT_TRUE(garage_camera->enabled());
    EXPECT_FALSE(menu_camera->enabled());
    EXPECT_TRUE(velmaro::Game_Manager::isLoadingADShow) << "the level select clears it";
    // Half a second more shows that no delayed step brings the menu back.
    frames(30);
    EXPECT_FALSE(menu_panel->active_self());
}

TEST_F(MainMenu, MissingCamerasAreSkipped) {
    build();
    // One camera is missing through a cleared reference, the other through a destroyed object.
    // Both the opening steps and play() switch cameras and must cope with either.
    manager->mainCamera.reset();
    menu_camera->object().destroy();
    frames(2);
    manager->play();
    EXPECT_TRUE(garage->active_self());
    EXPECT_EQ(w().log().count_errors(), 0);
}

TEST_F(MainMenu, SwitchFacesFollowTheStoredSettings) {
    const struct {
        int stored;
        bool on_shown;
        bool off_shown;
    } cases[] = {{1, true, false}, {0, false, true}, {7, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        open_world();
        // open_world() has just made a new progress store, so the values go in after it and before
        // the opening reads them.
        progress().sound = c.stored;
        progress().music = c.stored;
        open();
        EXPECT_EQ(sound_on->active_self(), c.on_shown);
        EXPECT_EQ(sound_off->active_self(), c.off_shown);
        EXPECT_EQ(music_on->active_self(), c.on_shown);
        EXPECT_EQ(music_off->active_self(), c.off_shown);
    }
}

TEST_F(MainMenu, BackKeyOpensAndClosesTheQuitDialogue) {
    open();
    back_key();
    EXPECT_TRUE(quit->active_self());
    EXPECT_TRUE(menu_panel->active_self());
    EXPECT_EQ(take_clicks(), 1);
    // No network has an ad ready, so the interstitial waterfall asks all three in turn, and that
    // run of calls is read as AdmobCBVantra.
    EXPECT_THAT(take_placements(),
                ElementsAre("ShowAdmobBannerTopLeft", "AdmobCBVantra", "ShowAdmobNative"));

    back_key();
    EXPECT_FALSE(quit->active_self());
    EXPECT_TRUE(menu_panel->active_self());
    EXPECT_EQ(take_clicks(), 1);
    EXPECT_THAT(take_placements(), ElementsAre("RemoveAdmobNative", "ShowAdmobBannerTopLeft"))
        << "the native ad leaves with the dialogue, off PLAY and the buttons beside it";
}

TEST_F(MainMenu, BackKeyClosesTheSettingsWithoutOpeningTheQuitDialogue) {
    open();
    manager->setting();
    EXPECT_TRUE(settings->active_self());
    EXPECT_THAT(take_placements(),
                ElementsAre("ShowAdmobBannerTopLeft", "AdmobCBVantra", "ShowAdmobNative"));
    take_clicks();

    // With the settings open the back key closes them first. It does not touch the quit state, so
    // the next press opens the quit dialogue as if for the first time.
    back_key();
    EXPECT_FALSE(settings->active_self());
    EXPECT_FALSE(quit->active_self());
    EXPECT_TRUE(menu_panel->active_self());
    EXPECT_EQ(take_clicks(), 1);
    EXPECT_THAT(take_placements(), ElementsAre("RemoveAdmobNative", "ShowAdmobBannerTopLeft"));

    back_key();
    EXPECT_TRUE(quit->active_self()) << "the settings' back key leaves the quit state closed";
}

TEST_F(MainMenu, BackKeyDoesNothingWhileTheLoadingOverlayShows) {
    open();
    manager->play();
    EXPECT_TRUE(overlay->active_self());
    take_clicks();
    take_placements();
    back_key();
    EXPECT_FALSE(quit->active_self());
    EXPECT_EQ(take_clicks(), 0);
    EXPECT_TRUE(take_placements().empty());

    // Hiding the overlay is the only change, and the key works again: the overlay alone was
    // holding it back.
    overlay->set_active(false);
    back_key();
    EXPECT_TRUE(quit->active_self());
}

TEST_F(MainMenu, AfterDisableQuitTheNextBackKeyOnlyShowsTheMenu) {
    open();
    back_key();
    // disable_quit() hides the dialogue but leaves the back key's state at open. The next press
    // therefore takes the closing path and shows the menu, and only the one after it opens the
    // dialogue.
    manager->disable_quit();
    EXPECT_FALSE(quit->active_self());
    // The first three placements come from the back key that opened the dialogue, the last two
    // from disable_quit().
    EXPECT_THAT(take_placements(),
                ElementsAre("ShowAdmobBannerTopLeft", "AdmobCBVantra", "ShowAdmobNative",
                            "RemoveAdmobNative", "ShowAdmobBannerTopLeft"));
    // Hides the menu so that its return through the back key can be seen.
    manager->disable_menu();
    EXPECT_FALSE(menu_panel->active_self());

    back_key();
    EXPECT_FALSE(quit->active_self());
    EXPECT_TRUE(menu_panel->active_self());
    back_key();
    EXPECT_TRUE(quit->active_self());
}

TEST_F(MainMenu, NoButtonClosesTheQuitDialogueAndResetsTheBackKey) {
    open();
    back_key();
    take_placements();
    // Unlike disable_quit(), this resets the back key's state, so a single press opens the
    // dialogue again.
    manager->noButton();
    EXPECT_FALSE(quit->active_self());
    EXPECT_THAT(take_placements(), ElementsAre("RemoveAdmobNative", "ShowAdmobBannerTopLeft"));
    back_key();
    EXPECT_TRUE(quit->active_self());
}

TEST_F(MainMenu, PlayEntersTheGarageWithItsCameraClickAndAds) {
    open();
    manager->play();
    EXPECT_FALSE(menu_panel->active_self());
    EXPECT_TRUE(overlay->active_self());
    EXPECT_TRUE(garage->active_self());
    EXPECT_TRUE(garage_camera->enabled());
    EXPECT_FALSE(menu_camera->enabled());
    EXPECT_EQ(take_clicks(), 1);
    // This interstitial asks only two networks, AdMob and then Chartboost, which sets it apart
    // from the one of the dialogues.
    EXPECT_THAT(take_placements(),
                ElementsAre("RemoveAdmobNative", "ShowAdmobBannerTopLeft", "ShowInterCBADMOB"));
}

TEST_F(MainMenu, PlayWithAMissingPanelLogsAndGoesOn) {
    open();
    overlay->destroy();
    // Lets the destruction finish, so play() meets a panel that is gone. It logs that once and
    // still opens the garage and clicks.
    frames(1);
    manager->play();
    EXPECT_EQ(w().log().count("Reference Not Found!"), 1);
    EXPECT_TRUE(garage->active_self());
    EXPECT_EQ(take_clicks(), 1);
}

TEST_F(MainMenu, SoundOffSilencesTheClickAndPausesTheEffects) {
    open();
    // The effect must be playing, or there would be nothing to pause and resume.
    effect->play();
    // The new state holds before the click is played: switching off is silent, switching on is
    // heard.
    manager->sound(false);
    EXPECT_TRUE(sound_off->active_self());
    EXPECT_FALSE(sound_on->active_self());
    EXPECT_TRUE(effect->is_paused());
    EXPECT_EQ(take_clicks(), 0);
    EXPECT_EQ(progress().sound, 0);

    manager->sound(true);
    EXPECT_TRUE(sound_on->active_self());
    EXPECT_FALSE(sound_off->active_self());
    EXPECT_TRUE(effect->is_playing());
    EXPECT_EQ(take_clicks(), 1);
}

TEST_F(MainMenu, MusicSwitchShowsItsFacesAndClicks) {
    open();
    // The click still sounds, since it follows the sound setting and not the music one.
    manager->music(false);
    EXPECT_TRUE(music_off->active_self());
    EXPECT_FALSE(music_on->active_self());
    EXPECT_EQ(progress().music, 0);
    EXPECT_EQ(take_clicks(), 1);
}

TEST_F(MainMenu, GhostSwitchIsKeptInThePreferencesAcrossARestart) {
    open();
    EXPECT_TRUE(ghost_on->active_self()) << "on until switched off";
    EXPECT_FALSE(ghost_off->active_self());
    manager->ghost(false);
    EXPECT_TRUE(ghost_off->active_self());
    EXPECT_FALSE(ghost_on->active_self());
    EXPECT_EQ(take_clicks(), 1);

    // Both directions are taken through a restart, because on is also the default and would not by
    // itself prove that a value was stored.
    restart();
    EXPECT_FALSE(velmaro::ghost_shown(w().preferences()));
    EXPECT_TRUE(ghost_off->active_self());
    EXPECT_FALSE(ghost_on->active_self());
    manager->ghost(true);
    restart();
    EXPECT_TRUE(velmaro::ghost_shown(w().preferences()));
    EXPECT_TRUE(ghost_on->active_self());
}

TEST_F(MainMenu, StoredQualityIsAppliedOnlyWhenTheEngineLevelIsNotZero) {
    const struct {
        int engine_level;
        int applied;
        int dropdown;
    } cases[] = {{0, 0, 2}, {1, 4, 4}, {4, 4, 4}, {5, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("engine level " + std::to_string(c.engine_level));
        open_world();
        progress().quality_value = 4;
        w().platform().set_quality_level(c.engine_level);
        open();
        EXPECT_EQ(w().platform().quality_level(), c.applied);
        EXPECT_EQ(quality->value(), c.dropdown);
        EXPECT_EQ(take_clicks(), 0);
    }
}

TEST_F(MainMenu, QualityChoiceOutsideTheLevelsIsStoredButNotApplied) {
    open();
    quality->choose(3);
    EXPECT_EQ(w().platform().quality_level(), 3);
    EXPECT_EQ(progress().quality_value, 3);
    EXPECT_EQ(take_clicks(), 1);

    // The options run from 0 to 5, so 9 names no level. The platform stays at 3 while the progress
    // store takes the 9.
    quality->choose(9);
    EXPECT_EQ(w().platform().quality_level(), 3);
    EXPECT_EQ(progress().quality_value, 9);
}

TEST_F(MainMenu, SettingsSurviveARestartThroughTheSaveFile) {
    open();
    manager->sound(false);
    manager->music(false);
    quality->choose(5);

    restart();
    EXPECT_EQ(progress().sound, 0);
    EXPECT_EQ(progress().music, 0);
    EXPECT_EQ(progress().quality_value, 5);
    EXPECT_TRUE(sound_off->active_self());
    EXPECT_FALSE(sound_on->active_self());
    EXPECT_TRUE(music_off->active_self());
    EXPECT_EQ(w().platform().quality_level(), 5);
    EXPECT_EQ(quality->value(), 5);
}

TEST_F(MainMenu, YesButtonQuitsThoughItsClickComesAfterTheRequest) {
    open();
    manager->yesButton();
    EXPECT_TRUE(w().platform().quit_requested());
    EXPECT_EQ(take_clicks(), 1);
    // The request takes effect in the next frame, where run_frame() returns false. Until then the
    // world still runs, so the click can be heard.
    EXPECT_FALSE(w().run_frame());
    EXPECT_TRUE(w().has_quit());
}

TEST_F(MainMenu, StoreAndShareAddressesAreSettings) {
    open();
    manager->more();
    EXPECT_EQ(w().platform().last_opened_url(), "market://search?q=pub:Velmaro");
    manager->share();
    EXPECT_EQ(w().platform().last_opened_url(), "market://details?id=dev.velmaro.drift");
    manager->fbShare();
    EXPECT_EQ(w().platform().last_opened_url(), "market://details?id=dev.velmaro.drift")
        << "the empty second address opens nothing";
    // The click comes with each press, also with the one that opened nothing.
    EXPECT_EQ(take_clicks(), 3);

    open_world();
    // Preferences of the new world replace the addresses used above, where none were set.
    w().preferences().set_string("menu.more_games_url", "https://velmaro.dev/games");
    w().preferences().set_string("menu.second_share_url", "file:///etc/passwd");
    open();
    manager->more();
    EXPECT_EQ(w().platform().last_opened_url(), "https://velmaro.dev/games");
    manager->fbShare();
    // The refused address leaves the last opened one in place, and the button still clicks.
    EXPECT_EQ(w().platform().last_opened_url(), "https://velmaro.dev/games");
    EXPECT_EQ(w().log().count_errors(), 1) << "open_url refuses anything but http/https/market";
    EXPECT_EQ(take_clicks(), 2);
}

} // namespace
