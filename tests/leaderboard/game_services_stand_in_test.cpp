#include "engine/world.hpp"
#include "game/leaderboard/leaderboard_manager.hpp"
#include "sdk/game_services_stand_in.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

using sdk::leaderboard_entry;
using ::testing::ElementsAre;
using velmaro::LeaderboardManager;

namespace {

class GameServicesStandIn : public ::testing::Test {
protected:
    void SetUp() override { restart(); }

    // A new run on the same data directory: the stand-in and a manager that signs in.
    void restart() {
        // Assigning alone would build the new world while the old one still lived on the same
        // directory. The pointers into the old world are replaced further down.
        w_.reset();
        w_ = std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir_, .echo_log = false});
        w_->preferences().set_int("sdk.games.sign_in_succeeds", sign_in_succeeds ? 1 : 0);
        services_ = &sdk::create_game_services_stand_in(*w_);
        manager_ = &w_->create("Leaderboard").add<LeaderboardManager>();
        w_->run_frame();
    }

    void sign_in_completes() {
        // Runs one frame more than the default sign-in time, so sign-in is over even when counted
        // from a fresh start.
        for (int i = 0; i <= sdk::default_sign_in_frames; ++i) {
            w_->run_frame();
        }
    }

    // The manager takes the score from the preferences and not as an argument, so it has to be
    // stored first.
    void submit(int score) {
        w_->preferences().set_int(velmaro::score_to_post_key, score);
        LeaderboardManager::OnAddScoreToLeaderBorad();
    }

    std::string refusal(const std::string& request) const {
        return "Leaderboard \"" + LeaderboardManager::leaderboard + "\": " + request +
               " refused: not signed in";
    }

    bool sign_in_succeeds = true;
    std::filesystem::path dir_ = test_support::scratch_dir();
    std::unique_ptr<engine::world> w_;
    sdk::game_services_stand_in* services_ = nullptr;
    LeaderboardManager* manager_ = nullptr;
};

TEST_F(GameServicesStandIn, SignInSucceedsSomeFramesLaterNotInsideTheRequest) {
    EXPECT_FALSE(services_->signed_in());
    // Stops one frame short of the default sign-in time, where the manager must still be signed
    // out.
    for (int i = 1; i < sdk::default_sign_in_frames; ++i) {
        w_->run_frame();
    }
    EXPECT_FALSE(manager_->signed_in());
    sign_in_completes();
    EXPECT_TRUE(services_->signed_in());
    EXPECT_TRUE(manager_->signed_in());
    EXPECT_EQ(w_->log().count("onSignInSuccess----***-------You"), 1);
}

TEST_F(GameServicesStandIn, RequestsBeforeSignInAreRefusedAndLoggedThenAccepted) {
    submit(40);
    manager_->OnShowLeaderBoard();
    EXPECT_EQ(w_->log().count(refusal("score 40"), engine::log_level::warning), 1);
    EXPECT_EQ(w_->log().count(refusal("show"), engine::log_level::warning), 1);
    EXPECT_FALSE(services_->view().visible);

    sign_in_completes();
    submit(40);
    manager_->OnShowLeaderBoard();
    EXPECT_TRUE(services_->view().visible);
    EXPECT_THAT(services_->view().entries, ElementsAre(leaderboard_entry{"You", 40}));
    // Still one refusal after the same score was sent again, so the second request was accepted.
    EXPECT_EQ(w_->log().count(refusal("score 40")), 1);
}

TEST_F(GameServicesStandIn, AFailedSignInIsLoggedAndEveryRequestStaysRefused) {
    // SetUp has already started a run that signs in, so the failing one needs its own restart.
    sign_in_succeeds = false;
    restart();
    sign_in_completes();
    EXPECT_FALSE(manager_->signed_in());
    EXPECT_EQ(w_->log().count("onSignInFail----***-------sign-in failed "
                              "(sdk.games.sign_in_succeeds = 0)"),
              1);
    submit(10);
    EXPECT_EQ(w_->log().count(refusal("score 10")), 1);
    EXPECT_TRUE(services_->leaderboards()->entries(LeaderboardManager::leaderboard).empty());
}

TEST_F(GameServicesStandIn, TheBestScoreSurvivesARestartInTheDataDirectory) {
    sign_in_completes();
    // Of 300, 120 and -5 only the highest is kept. After the restart it can only come from the
    // file, and it is read there without waiting for the new sign-in.
    submit(300);
    submit(120);
    submit(-5);
    restart();
    EXPECT_THAT(services_->leaderboards()->entries(LeaderboardManager::leaderboard),
                ElementsAre(leaderboard_entry{"You", 300}));
}

TEST_F(GameServicesStandIn, TheLeaderboardScreenClosesByItselfOrByThePlayer) {
    sign_in_completes();
    manager_->OnShowLeaderBoard();
    // One frame fewer than the default keeps the screen open; the single frame after the loop
    // closes it.
    for (int i = 1; i < sdk::default_leaderboard_frames; ++i) {
        w_->run_frame();
    }
    EXPECT_TRUE(services_->view().visible);
    w_->run_frame();
    EXPECT_FALSE(services_->view().visible);

    manager_->OnShowLeaderBoard();
    services_->hide_leaderboard();
    EXPECT_FALSE(services_->view().visible);
}

TEST(LeaderboardFile, DamagedLinesAreSkippedWithTheirLineNumber) {
    const auto dir = test_support::scratch_dir();
    const auto path = dir / sdk::leaderboard_file_name;
    std::ofstream(path) << "velmaro leaderboards 1\nboard\tAna\t70\nboard\tBo\tlots\n"
                           "board\t\t3\nboard\tCy\t90\n";
    engine::log log;
    log.set_echo(false);
    sdk::leaderboard_file file(path, log);
    EXPECT_THAT(file.entries("board"),
                ElementsAre(leaderboard_entry{"Cy", 90}, leaderboard_entry{"Ana", 70}));
    EXPECT_EQ(log.count(path.string() + ": line 3 is not \"id<TAB>player<TAB>score\"; skipped"), 1);
    EXPECT_EQ(log.count(path.string() + ": line 4 is not \"id<TAB>player<TAB>score\"; skipped"), 1);

    // A tab inside the player's name would split into an extra field in this tab-separated file,
    // so it is refused. It adds the third error to the two skipped lines.
    EXPECT_FALSE(file.submit("board", "A\tB", 5));
    EXPECT_EQ(log.count_errors(), 3);
}

} // namespace
