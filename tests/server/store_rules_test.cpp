// The rules every store keeps: one ranked run per player and level, ties to the earlier one,
// claims that run out, a verdict given once, names unique in any case. Each database's own
// test file instantiates them.

#include "server/support/store_rules.hpp"

#include <algorithm>
#include <mutex>
#include <thread>

namespace server_test {

TEST_P(StoreRules, APlayersBestRunAloneIsRankedTheOthersAreKeptAsNotTheBest) {
    const auto ann = player("Ann");
    const auto bob = player("Bob");
    struct step {
        std::int64_t who;
        std::int32_t total;
        const char* status;
    };
    // In submission order: Ann 500, Bob 700, Ann 900 (beats her 500), Ann 900 again (a tie
    // keeps the earlier), Ann 100.
    const std::vector<step> steps{{ann, 500, "ranked"},
                                  {bob, 700, "ranked"},
                                  {ann, 900, "ranked"},
                                  {ann, 900, "refused"},
                                  {ann, 100, "refused"}};
    std::vector<std::int64_t> ids;
    for (const step& s : steps) {
        // Each run is settled before the next is submitted, so verify_next has a single pending
        // run to take and ids lines up with steps.
        submit(s.who);
        ids.push_back(verify_next(s.total));
        EXPECT_EQ(store_->run(ids.back())->status, s.status) << "total " << s.total;
    }
    // This run was ranked when the loop checked it; the third step changed its status afterwards.
    EXPECT_EQ(store_->run(ids[0])->status, "refused") << "beaten by her 900";
    EXPECT_EQ(store_->run(ids[0])->reason, server::not_best_reason);
    const auto top = store_->top("Level0", 10);
    ASSERT_EQ(top.size(), 2u);
    // Ann's 900 from the third step leads and Bob's 700 from the second follows. Her three other
    // runs stay off the board.
    EXPECT_EQ(top[0].run, ids[2]);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[0].name, "Ann");
    EXPECT_EQ(top[1].run, ids[1]);
    EXPECT_EQ(store_->best_of("Level0", bob)->rank, 2);
    EXPECT_FALSE(store_->best_of("Level1", bob).has_value());
    EXPECT_FALSE(store_->ranked_replay(ids[3]).has_value()) << "only ranked runs are ghosts";
    // The zero in the middle would cut the replay short in a store that handled it as text.
    EXPECT_EQ(*store_->ranked_replay(ids[2]), (std::vector<std::uint8_t>{1, 0, 3}));
}

TEST_P(StoreRules, EqualTotalsRankTheEarlierSubmissionFirst) {
    const auto ann = player("Ann");
    const auto bob = player("Bob");
    // Bob submits first although Ann registered first, so ordering ties by player id would not
    // match the order of submission.
    submit(bob);
    submit(ann);
    const auto first = verify_next(800);
    const auto second = verify_next(800);
    EXPECT_EQ(store_->ranked_run_of(first)->rank, 1);
    EXPECT_EQ(store_->ranked_run_of(second)->rank, 2);
    // Two runs are ranked by now, so a single row shows that the limit was applied.
    EXPECT_EQ(store_->top("Level0", 1).size(), 1u) << "the page size holds";
}

TEST_P(StoreRules, AClaimHoldsUntilItsLeaseEndsAndAVerdictIsGivenOnce) {
    const auto ann = player("Ann");
    const auto a = submit(ann);
    const auto b = submit(ann);
    // Claimed at 100 for 60, so the lease runs to 160: a claim at 159 finds nothing and one at 161
    // succeeds. The moment 160 itself is not tested.
    EXPECT_EQ(store_->claim(100, 60)->id, a);
    EXPECT_EQ(store_->claim(100, 60)->id, b) << "a claimed run is not claimed again";
    EXPECT_FALSE(store_->claim(159, 60).has_value());
    const auto again = store_->claim(161, 60);
    ASSERT_TRUE(again.has_value()) << "its worker died: the run is claimed again";
    // Both leases have run out by 161, and the earlier submission is handed out first.
    EXPECT_EQ(again->id, a);
    EXPECT_EQ(again->attempts, 2);
    EXPECT_TRUE(store_->settle(a, {false, "forged", 0}, 162));
    // The late verdict would have ranked the run. It is turned down, and the status and reason of
    // the first one stay.
    EXPECT_FALSE(store_->settle(a, {true, "", -5}, 163)) << "settled already";
    EXPECT_EQ(store_->run(a)->status, "refused");
    EXPECT_EQ(store_->run(a)->reason, "forged");
    // The run left is b: claimed once, its lease over, and still pending because it has no
    // verdict.
    EXPECT_EQ(store_->pending_count(), 1);
}

TEST_P(StoreRules, NamesAreUniqueInAnyCaseAndTokensFindTheirPlayer) {
    EXPECT_TRUE(store_->add_player("Ann", "ann", "h1").has_value());
    // Uniqueness goes by the second argument, which the caller has already put in lower case. The
    // refused registration must leave nothing behind, so its token h2 finds no player.
    EXPECT_FALSE(store_->add_player("ANN", "ann", "h2").has_value());
    EXPECT_EQ(store_->player_by_token("h1")->name, "Ann");
    EXPECT_FALSE(store_->player_by_token("h2").has_value());
}

TEST_P(StoreRules, ClaimsFromManyThreadsAtOnceTakeEachRunOnce) {
    constexpr int runs = 40;
    constexpr int threads = 8;
    const auto ann = player("Ann");
    for (int i = 0; i < runs; ++i) {
        submit(ann);
    }
    std::mutex mutex;
    std::vector<std::int64_t> claimed;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // All threads claim at the same moment, 100, so no lease can run out during the test
            // and a run seen twice is a real double claim. A thread stops at its first empty
            // claim.
            while (const auto run = store_->claim(100, 60)) {
                // Guards just the vector. The claim is made outside the lock, so keeping the
                // threads apart there is left to the store.
                const std::lock_guard lock(mutex);
                claimed.push_back(run->id);
            }
        });
    }
    for (std::thread& t : workers) {
        t.join();
    }
    // Sorting brings equal ids next to each other for adjacent_find. Forty ids with no equal
    // neighbours mean that each of the forty runs was taken exactly once.
    std::sort(claimed.begin(), claimed.end());
    EXPECT_EQ(claimed.size(), std::size_t{runs});
    EXPECT_EQ(std::adjacent_find(claimed.begin(), claimed.end()), claimed.end()) << "none twice";
}

} // namespace server_test
