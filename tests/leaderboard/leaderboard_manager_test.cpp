/*
 * Checks LeaderboardManager and post_level_score against a scripted service, so each request and
 * each sign-in event is under the test's control. A level score goes into the preferences first;
 * the manager then reads it from there and submits it. A pending mark in the same preferences
 * carries a refused score over to a later sign-in. Tests that post before any manager exists show
 * that the two halves work apart.
 */
#include "engine/world.hpp"
#include "game/leaderboard/leaderboard_manager.hpp"
#include "game/leaderboard/post_level_score.hpp"
#include "leaderboard/fake_game_services.hpp"
#include "support/scratch_dir.hpp"

#include <climits>
#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

using leaderboard_test::fake_game_services;
using ::testing::ElementsAre;
using velmaro::LeaderboardManager;

namespace {

class LeaderboardManagerTest : public ::testing::Test {
protected:
    // Runs one frame so that the new component has started; the tests rely on subscribing and
    // signing in being done when this returns.
    LeaderboardManager& start_manager() {
        auto& m = w.create("Leaderboard").add<LeaderboardManager>();
        w.run_frame();
        return m;
    }

    std::string id() const { return LeaderboardManager::leaderboard; }

    // Declared before the world so that the fake is installed before the world is built and stays
    // installed until the world is destroyed.
    fake_game_services services;
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
};

TEST_F(LeaderboardManagerTest, StartSubscribesThenSignsIn) {
    start_manager();
    EXPECT_THAT(services.calls, ElementsAre("subscribe_events", "sign_in"));
}

TEST_F(LeaderboardManagerTest, OnlySignInSuccessChangesStateEveryEventIsLogged) {
    LeaderboardManager& m = start_manager();
    services.raise("onSignInFail", "no account");
    services.raise("onSignOut", "");
    EXPECT_FALSE(m.signed_in());
    EXPECT_EQ(w.log().count("onSignInFail----***-------no account"), 1);
    // The log line is the event name, a fixed separator and the data, so empty data leaves the
    // separator at the end.
    EXPECT_EQ(w.log().count("onSignOut----***-------"), 1);

    services.raise("onSignInSuccess", "You");
    EXPECT_TRUE(m.signed_in());
    EXPECT_EQ(w.log().count("onSignInSuccess----***-------You"), 1);
    EXPECT_EQ(w.log().count_errors(), 0);
}

// A missing key counts as 0. The int is widened to 64 bits with its sign: INT_MIN has to arrive as
// -2147483648 and not as the positive number its bits would give if read as unsigned.
TEST_F(LeaderboardManagerTest, SubmitsTheStoredScoreWidenedWithItsSign) {
    start_manager();
    const struct {
        std::optional<int> stored;
        std::int64_t submitted;
    } cases[] = {{std::nullopt, 0}, {0, 0}, {1234, 1234}, {-1, -1}, {INT_MIN, INT_MIN},
                 {INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        services.submitted.clear();
        if (c.stored) {
            w.preferences().set_int(velmaro::score_to_post_key, *c.stored);
        } else {
            w.preferences().delete_key(velmaro::score_to_post_key);
        }
        LeaderboardManager::OnAddScoreToLeaderBorad();
        EXPECT_THAT(services.submitted, ElementsAre(c.submitted))
            << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing");
    }
    EXPECT_EQ(services.calls.back(),
              "submit_leaderboard_score(" + id() + "," + std::to_string(INT_MAX) + ")");
}

// The manager does not hold requests back while signed out. Both reach the service, and its
// refusal becomes one warning each.
TEST_F(LeaderboardManagerTest, RequestsGoOutBeforeSignInAndRefusalsAreLogged) {
    start_manager();
    services.reply = velmaro::service_reply::not_signed_in;
    w.preferences().set_int(velmaro::score_to_post_key, 77);

    LeaderboardManager::live()->OnShowLeaderBoard();
    LeaderboardManager::OnAddScoreToLeaderBorad();

    EXPECT_THAT(services.calls,
                ElementsAre("subscribe_events", "sign_in", "show_leaderboard(" + id() + ")",
                            "submit_leaderboard_score(" + id() + ",77)"));
    EXPECT_EQ(w.log().count("Leaderboard \"" + id() + "\": show refused: not signed in",
                            engine::log_level::warning),
              1);
    EXPECT_EQ(w.log().count("Leaderboard \"" + id() + "\": score 77 refused: not signed in",
                            engine::log_level::warning),
              1);
}

TEST_F(LeaderboardManagerTest, AnEventAfterTheManagerIsGoneReachesNobody) {
    LeaderboardManager& m = start_manager();
    m.object().destroy();
    // The destroyed object is gone after this frame. The fake still holds the listener and calls
    // it below, so the listener itself has to cope with the manager's absence.
    w.run_frame();
    services.raise("onSignInSuccess", "You");
    EXPECT_EQ(LeaderboardManager::live(), nullptr);
    EXPECT_EQ(w.log().count("onSignInSuccess----***-------You"), 0);
    LeaderboardManager::OnAddScoreToLeaderBorad();
    EXPECT_TRUE(services.submitted.empty());
}

// The first 0 is sent because nothing is stored yet. After 500, an equal 500 and a lower 120 are
// not sent, while 900 beats the stored score and is.
TEST_F(LeaderboardManagerTest, LevelScoreIsStoredAndSubmittedOnlyWhenItBeatsTheStoredOne) {
    start_manager();
    velmaro::post_level_score(w, 0);
    velmaro::post_level_score(w, 500);
    velmaro::post_level_score(w, 500);
    velmaro::post_level_score(w, 120);
    velmaro::post_level_score(w, 900);
    EXPECT_THAT(services.submitted, ElementsAre(0, 500, 900));

    // On disk at once: a restarted game reads it back.
    engine::preferences reread(w.preferences().file(), w.log());
    // The fallback of -1 would show up if the key had not been written to disk.
    EXPECT_EQ(reread.get_int(velmaro::score_to_post_key, -1), 900);
}

TEST_F(LeaderboardManagerTest, LevelScoreWithoutAManagerIsKeptForLater) {
    velmaro::post_level_score(w, 300);
    EXPECT_TRUE(services.submitted.empty());
    EXPECT_EQ(w.preferences().get_int(velmaro::score_to_post_key), 300);
    EXPECT_EQ(w.log().count("ScoreToPost 300 stored; not submitted: no LeaderboardManager lives"),
              1);

    start_manager();
    LeaderboardManager::OnAddScoreToLeaderBorad();
    EXPECT_THAT(services.submitted, ElementsAre(300));
}

// A refusal leaves the pending mark at 1, and each later sign-in or level end tries again until
// the service accepts. What is sent is the stored best: posting 900 sends 1626 a third time. The
// accepted fourth try clears the mark, so another sign-in and another 900 send nothing, and only
// the higher 2000 goes out.
TEST_F(LeaderboardManagerTest, ARefusedScoreStaysPendingAndIsSentOnceAfterTheNextSignIn) {
    start_manager();
    services.reply = velmaro::service_reply::not_signed_in;
    velmaro::post_level_score(w, 1626);
    EXPECT_THAT(services.submitted, ElementsAre(1626));
    engine::preferences reread(w.preferences().file(), w.log());
    EXPECT_EQ(reread.get_int(velmaro::score_pending_key, 0), 1) << "on disk for a restart";

    services.raise("onSignInSuccess", "You"); // refused again: still pending
    velmaro::post_level_score(w, 900);
    EXPECT_THAT(services.submitted, ElementsAre(1626, 1626, 1626))
        << "a lower total tries the pending best again";

    services.reply = velmaro::service_reply::done;
    services.raise("onSignInSuccess", "You");
    EXPECT_THAT(services.submitted, ElementsAre(1626, 1626, 1626, 1626));
    // The fallback is 1 here, so a missing key could not pass for a cleared mark.
    EXPECT_EQ(w.preferences().get_int(velmaro::score_pending_key, 1), 0);

    services.raise("onSignInSuccess", "You");
    velmaro::post_level_score(w, 900);
    EXPECT_EQ(services.submitted.size(), 4u) << "an accepted score is not sent again";
    velmaro::post_level_score(w, 2000);
    EXPECT_THAT(services.submitted, ElementsAre(1626, 1626, 1626, 1626, 2000));
    EXPECT_EQ(w.preferences().get_int(velmaro::score_pending_key, 1), 0);
}

TEST_F(LeaderboardManagerTest, AScoreStoredWithoutAManagerIsSentAtTheSignIn) {
    velmaro::post_level_score(w, 300);
    start_manager();
    // Starting the manager sends nothing by itself; the stored score waits for the sign-in to
    // succeed.
    EXPECT_TRUE(services.submitted.empty());
    services.raise("onSignInSuccess", "You");
    EXPECT_THAT(services.submitted, ElementsAre(300));
}

} // namespace
