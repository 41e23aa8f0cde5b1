/*
 * Drives the game manager's respawn flow through a complete level scene: a press of R, the
 * dialogue it opens, the free respawn or the watch-video choice, and the ways back to driving.
 * Time passes through the scene's frame steps, so delays are checked at their exact frame, one
 * step before and on the step itself. reset_chance picks the path and isRespawn says whether R is
 * on offer. The video tests add fake ad networks and a garage account, and play the network's part
 * by calling the stored listener by hand. A scene must be driving before R has any effect.
 */
#include "ads/fake_ad_networks.hpp"
#include "game/ads/ads_facade_object.hpp"
#include "game/ads/reward_target.hpp"
#include "level_scene.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::level_scene;
using velmaro::GameStatus;

TEST(Respawn, WithoutARespawnModeTheLevelFailsAtOnce) {
    level_scene s;
    s.start_driving();
    s.gm->reset_chance = 2;
    s.loading_text->value = "stale";
    s.gm->respawn_vehicle();
    // The failure is set within the call, while its panel needs a frame. That frame also brings
    // the second Halt in the list below, after the Halt and Game_Failed of the call itself.
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Failed);
    EXPECT_FALSE(s.respawn->active_self());
    EXPECT_EQ(s.loading_text->value, "stale"); // its dialogue is hidden, so it is left alone
    s.frames(1);
    EXPECT_TRUE(s.failed->active_self());
    EXPECT_EQ(s.states(), (std::vector<std::string>{"Halt", "Game_Failed", "Halt"}));
}

TEST(Respawn, AFreeRespawnPutsTheCarBackAndIsOfferedAgainFiftyFramesLater) {
    level_scene s;
    s.start_driving();
    s.gm->respawn_vehicle();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
    EXPECT_TRUE(s.respawn->active_self());
    EXPECT_TRUE(s.respawn_button->active_self());
    EXPECT_FALSE(s.watch_button->active_self());
    EXPECT_EQ(s.watch_text->value, "Respawn");
    EXPECT_FALSE(s.hud->active_self());

    s.gm->Revive_chance();
    EXPECT_EQ(s.car_ctrl().requested, std::vector<std::string>{"rest_position"});
    EXPECT_FALSE(s.respawn->active_self());
    EXPECT_TRUE(s.hud->active_self());
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);

    // The refused press at frame 49 must not start the wait again: one more frame makes 50 and the
    // next press is accepted.
    s.frames(49);
    s.gm->respawn_vehicle();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    s.frames(1);
    s.gm->respawn_vehicle();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
}

TEST(Respawn, TheWatchVideoChoiceCyclesItsCaptionsAndEndsWithVideoNotFound) {
    level_scene s;
    s.start_driving();
    s.gm->reset_chance = 0;
    s.gm->respawn_vehicle();
    EXPECT_FALSE(s.respawn_button->active_self());
    EXPECT_TRUE(s.watch_button->active_self());
    EXPECT_EQ(s.watch_text->value, "Watch Video To Revive");

    s.gm->watch_videoTo_Revice();
    // The choice sets the first caption before any frame runs, so it is stored as element 0 and
    // the index of each later caption equals its frame number.
    std::vector<std::string> captions{s.loading_text->value}; // frame 0 is the choice's
    for (int frame = 1; frame <= 55; ++frame) {
        s.frames(1);
        captions.push_back(s.loading_text->value);
        if (frame == 49) {
            s.gm->respawn_vehicle(); // not yet available
            EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
        }
    }
    // Holds just the frames where the text changes; the loop below carries a caption forward in
    // between. A dot step takes 3 frames, so four captions take 12 and three rounds take 36. The
    // message then stands from frame 36 to 48 and the text is empty from 49. For example, frame 40
    // has no entry and expects "Video Not Found!".
    const std::map<int, std::string> changes{
        {0, "Loading"},           {3, "Loading."},  {6, "Loading.."},  {9, "Loading..."},
        {12, "Loading"},          {15, "Loading."}, {18, "Loading.."}, {21, "Loading..."},
        {24, "Loading"},          {27, "Loading."}, {30, "Loading.."}, {33, "Loading..."},
        {36, "Video Not Found!"}, {49, ""}};
    std::string expected;
    for (int frame = 0; frame <= 55; ++frame) {
        if (auto it = changes.find(frame); it != changes.end()) {
            expected = it->second;
        }
        EXPECT_EQ(captions[static_cast<std::size_t>(frame)], expected) << "frame " << frame;
    }
    EXPECT_TRUE(s.respawn->active_self());
    EXPECT_TRUE(s.gm->isRespawn);
}

TEST(Respawn, RespawnIsAvailableFiftyFramesAfterTheWatchVideoChoice) {
    level_scene s;
    s.start_driving();
    s.gm->reset_chance = 0;
    s.gm->respawn_vehicle();
    s.gm->watch_videoTo_Revice();
    s.frames(49);
    EXPECT_FALSE(s.gm->isRespawn);
    s.frames(1);
    EXPECT_TRUE(s.gm->isRespawn);
    // The request's last step, a frame later, ends the request alone: what was started
    // meanwhile runs on.
    s.gm->onResumeClick();
    EXPECT_TRUE(s.gm->is_routine_running("time_Scale1"));
    s.frames(1);
    EXPECT_FALSE(s.gm->is_routine_running("loadingVideo_text"));
    EXPECT_TRUE(s.gm->is_routine_running("time_Scale1"));
}

TEST(Respawn, ARewardedReviveDoesNotStartTheRespawnDelay) {
    level_scene s;
    s.start_driving();
    s.gm->respawn_vehicle();
    // The reward puts the car back as Revive_chance does but leaves isRespawn alone. With a video,
    // the wait already began at the choice; here no choice was made, so R is still not offered
    // after 100 frames, twice the usual wait.
    s.gm->grant_revive_reward();
    EXPECT_EQ(s.car_ctrl().requested, std::vector<std::string>{"rest_position"});
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_FALSE(s.respawn->active_self());
    s.frames(100);
    EXPECT_FALSE(s.gm->isRespawn);
}

} // namespace

namespace {

// The watch-video dialogue of a level whose respawn is by video.
void open_video_dialogue(level_scene& s) {
    // The order matters: R is refused outside driving, and reset_chance has to be 0 before the
    // press because the press decides which button is shown. A failed ASSERT returns from this
    // helper alone, so the calling test would go on.
    s.start_driving();
    s.gm->reset_chance = 0;
    s.gm->respawn_vehicle();
    ASSERT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
}

TEST(Respawn, TheBackKeyOrTheCloseButtonReturnsToDrivingWhereTheCarIs) {
    for (const bool with_key : {true, false}) {
        level_scene s;
        open_video_dialogue(s);
        s.gm->watch_videoTo_Revice();
        // Five frames in, the caption is the one set at frame 3, so the request is known to be
        // under way when the dialogue closes.
        s.frames(5);
        ASSERT_EQ(s.loading_text->value, "Loading.");
        if (with_key) {
            s.key_back();
        } else {
            s.gm->close_respawn_dialogue();
        }
        EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play) << with_key;
        EXPECT_FALSE(s.respawn->active_self()) << with_key;
        EXPECT_TRUE(s.hud->active_self()) << with_key;
        // One key press must do one thing: close the dialogue without also opening the pause
        // panel.
        EXPECT_FALSE(s.pause->active_self()) << with_key;
        EXPECT_TRUE(s.car_ctrl().requested.empty()) << "the car stays where it is";
        EXPECT_FALSE(s.gm->is_routine_running("loadingVideo_text")) << with_key;
        // R comes back 50 frames after the close.
        s.frames(49);
        // The choice was made 5 frames before the close. If its wait still counted, R would be
        // back 45 frames after the close, so a refusal at 49 shows that the close began a new
        // wait.
        s.gm->respawn_vehicle();
        EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play) << with_key;
        s.frames(1);
        s.gm->respawn_vehicle();
        EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Revive) << with_key;
    }
}

TEST(Respawn, TheBackKeyClosesAFreeRespawnDialogueToo) {
    level_scene s;
    s.start_driving();
    s.gm->respawn_vehicle();
    s.key_back();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_TRUE(s.car_ctrl().requested.empty());
    s.key_back();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Pause) << "a second key pauses";
}

// A level with the ad networks and a garage account that counts the cash it pays.
struct video_level {
    video_level() {
        velmaro::create_ads_facade(s.w, {&admob, &chartboost, &vantra});
        velmaro::reward_target::current =
            &s.w.create("garage").add<ads_test::counting_reward_target>();
        garage = velmaro::reward_target::current.get();
        open_video_dialogue(s);
        // Must be set before the choice, which asks the networks for a video at once and leaves
        // the listener that the tests call.
        vantra.rewarded_ready = true;
        s.gm->watch_videoTo_Revice();
    }
    int garage_grants() const {
        return static_cast<ads_test::counting_reward_target*>(garage)->grants;
    }

    // Members are built in this order and destroyed in reverse. The call list comes before the
    // fakes that refer to it, and the scene comes last so that it goes before the networks whose
    // addresses the facade was given.
    ads_test::call_list calls;
    ads_test::fake_admob admob{calls};
    ads_test::fake_chartboost chartboost{calls};
    ads_test::fake_vantra vantra{calls};
    level_scene s;
    velmaro::reward_target* garage = nullptr;
};

TEST(Respawn, AVideoWatchedToTheEndRevivesAndPaysNoCash) {
    video_level l;
    ASSERT_TRUE(l.vantra.last_listener) << "the choice asks the networks for a video";
    l.s.frames(20);
    l.vantra.last_listener(velmaro::vantra_show_result::finished);
    EXPECT_EQ(l.s.car_ctrl().requested, std::vector<std::string>{"rest_position"});
    EXPECT_EQ(l.s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_FALSE(l.s.respawn->active_self());
    EXPECT_TRUE(l.s.hud->active_self());
    EXPECT_FALSE(l.s.gm->is_routine_running("loadingVideo_text"));
    EXPECT_EQ(l.garage_grants(), 0) << "a revive video is not paid as cash";
    // With the 20 frames before the video ended this makes 50 since the choice; the revive neither
    // restarts nor cancels that wait.
    l.s.frames(30);
    EXPECT_TRUE(l.s.gm->isRespawn) << "R is back 50 frames after the choice";
}

TEST(Respawn, AVideoSkippedOrNotFoundLeavesTheDialogueOpenAndPaysNothing) {
    for (const bool skipped : {true, false}) {
        video_level l;
        if (skipped) {
            l.vantra.last_listener(velmaro::vantra_show_result::skipped);
        }
        // In the second round the listener is not called at all. Both rounds must reach the same
        // message at frame 36, as if no video had been asked for.
        l.s.frames(36);
        EXPECT_EQ(l.s.loading_text->value, "Video Not Found!") << skipped;
        EXPECT_EQ(l.s.gm->current_Status, GameStatus::Game_Revive) << skipped;
        EXPECT_TRUE(l.s.respawn->active_self()) << skipped;
        EXPECT_TRUE(l.s.car_ctrl().requested.empty()) << skipped;
        EXPECT_EQ(l.garage_grants(), 0) << skipped;
    }
}

TEST(Respawn, AVideoThatEndsAfterTheDialogueClosedPaysNothing) {
    video_level l;
    l.s.key_back();
    // The listener can still be called after the key closed the dialogue. The late result must
    // neither move the car nor fall through to the garage as cash.
    l.vantra.last_listener(velmaro::vantra_show_result::finished);
    EXPECT_TRUE(l.s.car_ctrl().requested.empty());
    EXPECT_EQ(l.garage_grants(), 0);
}

TEST(Respawn, IsNotAvailableBeforeTheTapToContinue) {
    level_scene s;
    s.run_until_count_down();
    s.frames(1);
    s.gm->respawn_vehicle();
    EXPECT_FALSE(s.respawn->active_self());
    EXPECT_TRUE(s.gm->is_routine_running("count_down")) << "the continue button still comes";
    EXPECT_TRUE(s.events_named("state").empty());
}

TEST(Respawn, IsNotAvailableWhileTheRestartHoldsTheCarsAndNeverStopsTheirRelease) {
    level_scene s({.opponent = true});
    s.start_driving();
    s.frames(10);
    s.gm->onPauseClick();
    s.gm->onRestartClick();
    s.frames(3);
    s.gm->respawn_vehicle();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_FALSE(s.respawn->active_self());
    // Frame 7 of the restart, when the player's car is let go. The refused press at frame 3 must
    // not have stopped the routine that does this.
    s.frames(4);
    EXPECT_FALSE(s.car_body().kinematic()) << "the player's car is released";
    // R once it is offered again, with the opponent still held: its release goes on.
    s.frames(43);
    s.gm->respawn_vehicle();
    ASSERT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
    s.gm->Revive_chance();
    s.frames(17);
    EXPECT_TRUE(s.opponent->get<level_test::fake_vehicle>()->engine_running())
        << "the opponent races 67 frames after the restart";
}

} // namespace

// Once driving has stopped (an ended level, a pause, a dialogue already up) R calls nothing up.
TEST(Respawn, IsNotAvailableOutsideDriving) {
    for (const GameStatus status :
         {GameStatus::Game_Complete, GameStatus::Game_Failed, GameStatus::Game_Pause,
          GameStatus::Halt, GameStatus::Game_Revive}) {
        level_scene s;
        s.start_driving();
        // Written straight to the field instead of through set_status, so the refusal depends on
        // the status value alone. A refused press must also leave isRespawn true, or the offer
        // would be used up without a dialogue.
        s.gm->current_Status = status;
        s.gm->respawn_vehicle();
        EXPECT_EQ(s.gm->current_Status, status) << static_cast<int>(status);
        EXPECT_FALSE(s.respawn->active_self()) << static_cast<int>(status);
        EXPECT_TRUE(s.gm->isRespawn) << static_cast<int>(status) << ": still offered later";
    }
}
