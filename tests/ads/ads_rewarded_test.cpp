/*
 * Drives the rewarded-video entry points of AdsIntegration against scripted networks and checks
 * which calls go out, in what order, and when a garage is paid. The flags on the fakes decide what
 * is ready, and `calls` records what the facade asked of the networks. The tests then play the
 * network's part: they invoke the stored Vantra listener or raise a completion, and read the
 * grants and the log. Flags, calls, grants and log lines pile up within a test, so the tests reset
 * them between rounds.
 */
#include "ads/ads_fixture.hpp"

#include <climits>
#include <gmock/gmock.h>

using namespace ads_test;
using ::testing::ElementsAre;
using velmaro::AdsIntegration;
using velmaro::vantra_show_result;

class AdsRewarded : public ads_fixture {};

TEST_F(AdsRewarded, VantraFirstThenChartboostAndNeverAdmob) {
    struct ready_case {
        bool vantra, chartboost;
        std::vector<std::string> expected;
    };
    // The expected lists are compared whole, so asking one network too many fails as surely as
    // showing the wrong ad. In the second row Vantra is asked, answers no, and Chartboost is asked
    // and shown.
    const std::vector<ready_case> cases = {
        {true, true, {"vantra.is_ready(rewardedVideo)", "vantra.show(rewardedVideo,listener)"}},
        {false,
         true,
         {"vantra.is_ready(rewardedVideo)", "chartboost.has_rewarded_video(Default)",
          "chartboost.show_rewarded_video(Default)"}},
        {false,
         false,
         {"vantra.is_ready(rewardedVideo)", "chartboost.has_rewarded_video(Default)"}},
    };
    for (const ready_case& c : cases) {
        // Set again for each row, because a show lowers the flag of the ad it used up.
        vantra.rewarded_ready = c.vantra;
        chartboost.rewarded = c.chartboost;
        admob.rewarded = true; // only AdMob holding a video: still nothing
        // Ready ads of the other kinds must not stand in for a rewarded one; falling back to them
        // would leave an extra call.
        vantra.default_ready = chartboost.interstitial = admob.interstitial = true;
        calls.clear();
        AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(AdsRewarded, SingleNetworkOperations) {
    // Raised once only. The first round uses up all three videos, so the second round, without new
    // flags, must stop after the three readiness questions.
    vantra.rewarded_ready = chartboost.rewarded = admob.rewarded = true;
    AdsIntegration::ShowVantraRewardedAd();
    AdsIntegration::ShowChartBoostRewarded();
    AdsIntegration::ShowAdmobRewardedVideo();
    EXPECT_THAT(calls,
                ElementsAre("vantra.is_ready(rewardedVideo)", "vantra.show(rewardedVideo,listener)",
                            "chartboost.has_rewarded_video(Default)",
                            "chartboost.show_rewarded_video(Default)", "admob.rewarded_video_ready",
                            "admob.show_rewarded_video"));
    calls.clear();
    AdsIntegration::ShowVantraRewardedAd();
    AdsIntegration::ShowChartBoostRewarded();
    AdsIntegration::ShowAdmobRewardedVideo();
    EXPECT_THAT(calls, ElementsAre("vantra.is_ready(rewardedVideo)",
                                   "chartboost.has_rewarded_video(Default)",
                                   "admob.rewarded_video_ready"));
}

TEST_F(AdsRewarded, VantraResultsLogAndOnlyAFinishedVideoPays) {
    auto& garage = register_garage();
    // A count is never negative, so -1 left at the end would mean that the hook did not run.
    int successes_logged_at_grant = -1;
    // Runs inside Grant_Rewarded, so it samples the log at the moment of payment. Counting
    // afterwards could not tell which came first.
    garage.on_grant = [&] {
        successes_logged_at_grant = log().count("The ad was successfully shown.");
    };
    struct result_case {
        vantra_show_result result;
        const char* line;
        engine::log_level level;
        int grants;
    };
    const std::vector<result_case> cases = {
        {vantra_show_result::failed, "The ad failed to be shown.", engine::log_level::error, 0},
        {vantra_show_result::skipped, "The ad was skipped before reaching the end.",
         engine::log_level::message, 0},
        {vantra_show_result::finished, "The ad was successfully shown.", engine::log_level::message,
         1},
    };
    for (const result_case& c : cases) {
        SCOPED_TRACE(velmaro::to_string(c.result));
        garage.grants = 0;
        log().clear_capture();
        // The previous row's show lowered this flag. Without raising it the request would pass
        // Vantra by, and `last_listener` would still be the one from the row before.
        vantra.rewarded_ready = true;
        AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
        ASSERT_TRUE(vantra.last_listener);
        EXPECT_EQ(garage.grants, 0) << "nothing is paid before the video ends";
        vantra.last_listener(c.result);
        EXPECT_EQ(log().count(c.line, c.level), 1);
        // Together with the count above, this rules out a second line of any other text or level.
        EXPECT_EQ(log().captured().size(), 1u);
        EXPECT_EQ(garage.grants, c.grants);
    }
    // Only the finished row grants, and the capture was cleared at its start, so the sample of 1
    // is that row's own line.
    EXPECT_EQ(successes_logged_at_grant, 1) << "the success line comes before the grant";
}

TEST_F(AdsRewarded, ChartboostCompletionPaysTheGarageOnceWhateverTheAmount) {
    auto& garage = register_garage();
    // Zero, negative and huge amounts must all come out as one grant: the amount the network
    // reports never scales the payment.
    for (int amount : {0, -5, 1000, INT_MAX}) {
        garage.grants = 0;
        chartboost.complete("Default", amount);
        EXPECT_EQ(garage.grants, 1) << amount;
    }
    // The loop's last round left the counter at 1, so one more completion makes 2.
    chartboost.complete("SomewhereElse", 1);
    EXPECT_EQ(garage.grants, 2) << "the location is ignored too";
    EXPECT_TRUE(log().captured().empty());
}

TEST_F(AdsRewarded, AdmobPaysOnlyForTheCompletedEvent) {
    auto& garage = register_garage();
    // Subscribes the facade as well as loading; before this the fake has no rewarded listener to
    // raise events to.
    AdsIntegration::LoadRewardBasedVideo();
    EXPECT_THAT(calls, ElementsAre("admob.load_rewarded_video(Insert Your Id Here)",
                                   "admob.subscribe_rewarded_video_events"));
    int reward_lines_at_grant = -1;
    garage.on_grant = [&] { reward_lines_at_grant = log().count("Reward Player Here"); };

    // "onRewarded" is a prefix of the paying event's name, so it shows that the whole name has to
    // match.
    for (const char* other : {"onRewarded", "onAdClosed", "onRewardedVideoStarted", ""}) {
        admob.raise_rewarded_event(other, "x");
    }
    EXPECT_EQ(garage.grants, 0);
    EXPECT_TRUE(log().captured().empty());

    admob.raise_rewarded_event("onRewardedVideoCompleted", "x");
    EXPECT_EQ(garage.grants, 1);
    EXPECT_EQ(log().count("Reward Player Here"), 1);
    EXPECT_EQ(reward_lines_at_grant, 0) << "the line is written after the grant";

    // The second load adds a second listener. One completion now reaches both: 1 grant from before
    // plus 2 makes 3.
    AdsIntegration::LoadRewardBasedVideo();
    admob.raise_rewarded_event("onRewardedVideoCompleted", "x");
    EXPECT_EQ(garage.grants, 3) << "each subscription pays once per completion";
}

TEST_F(AdsRewarded, NoRegisteredGarageGetsNothing) {
    // With no garage registered the paying paths still run to their end: the success line is
    // logged, and the missing target is passed over.
    vantra.rewarded_ready = true;
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    vantra.last_listener(vantra_show_result::finished);
    chartboost.complete("Default", 1000);
    AdsIntegration::GiveRewardAll();
    EXPECT_EQ(log().count("The ad was successfully shown."), 1);

    auto& garage = register_garage();
    garage.object().destroy();
    // The frame gives the destruction time to take effect before the target is read.
    world().run_frame();
    EXPECT_FALSE(velmaro::reward_target::current) << "a destroyed garage reads as missing";
    chartboost.complete("Default", 1000);
    AdsIntegration::GiveRewardAll();
    EXPECT_EQ(log().count_errors(), 0);
}
