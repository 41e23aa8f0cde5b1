// The SQLite store's rules: one ranked run per player and level, ties to the earlier one,
// claims that run out, a verdict given once, and a schema that migrates once.

#include "server/sqlite_store.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using server::verdict;

class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = test_support::scratch_dir() / "scores.db";
        store_ = std::make_unique<server::sqlite_store>(file_);
    }
    const std::filesystem::path& file() const { return file_; }

    std::int64_t player(const std::string& name) {
        return *store_->add_player(name, name, "hash-of-" + name);
    }
    std::int64_t submit(std::int64_t who, const std::string& level = "Level0") {
        return store_->add_run({who, level, "id", 0, 10, {1, 2, 3}, 0});
    }
    // Claims the next pending run and settles it with a verified drift total.
    std::int64_t verify_next(std::int32_t total) {
        const auto run = store_->claim(100, 60);
        EXPECT_TRUE(run.has_value());
        EXPECT_TRUE(store_->settle(run->id, {true, "", -std::int64_t{total}}, 101));
        return run->id;
    }

    std::filesystem::path file_;
    std::unique_ptr<server::sqlite_store> store_;
};

TEST_F(SqliteStore, APlayersBestRunAloneIsRankedTheOthersAreKeptAsNotTheBest) {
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
        submit(s.who);
        ids.push_back(verify_next(s.total));
        EXPECT_EQ(store_->run(ids.back())->status, s.status) << "total " << s.total;
    }
    EXPECT_EQ(store_->run(ids[0])->status, "refused") << "beaten by her 900";
    EXPECT_EQ(store_->run(ids[0])->reason, server::not_best_reason);
    const auto top = store_->top("Level0", 10);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].run, ids[2]);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[0].name, "Ann");
    EXPECT_EQ(top[1].run, ids[1]);
    EXPECT_EQ(store_->best_of("Level0", bob)->rank, 2);
    EXPECT_FALSE(store_->best_of("Level1", bob).has_value());
    EXPECT_FALSE(store_->ranked_replay(ids[3]).has_value()) << "only ranked runs are ghosts";
    EXPECT_EQ(*store_->ranked_replay(ids[2]), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(SqliteStore, EqualTotalsRankTheEarlierSubmissionFirst) {
    const auto ann = player("Ann");
    const auto bob = player("Bob");
    submit(bob);
    submit(ann);
    const auto first = verify_next(800);
    const auto second = verify_next(800);
    EXPECT_EQ(store_->ranked_run_of(first)->rank, 1);
    EXPECT_EQ(store_->ranked_run_of(second)->rank, 2);
    EXPECT_EQ(store_->top("Level0", 1).size(), 1u) << "the page size holds";
}

TEST_F(SqliteStore, AClaimHoldsUntilItsLeaseEndsAndAVerdictIsGivenOnce) {
    const auto ann = player("Ann");
    const auto a = submit(ann);
    const auto b = submit(ann);
    EXPECT_EQ(store_->claim(100, 60)->id, a);
    EXPECT_EQ(store_->claim(100, 60)->id, b) << "a claimed run is not claimed again";
    EXPECT_FALSE(store_->claim(159, 60).has_value());
    const auto again = store_->claim(161, 60);
    ASSERT_TRUE(again.has_value()) << "its worker died: the run is claimed again";
    EXPECT_EQ(again->id, a);
    EXPECT_EQ(again->attempts, 2);
    EXPECT_TRUE(store_->settle(a, {false, "forged", 0}, 162));
    EXPECT_FALSE(store_->settle(a, {true, "", -5}, 163)) << "settled already";
    EXPECT_EQ(store_->run(a)->status, "refused");
    EXPECT_EQ(store_->run(a)->reason, "forged");
    EXPECT_EQ(store_->pending_count(), 1);
}

TEST_F(SqliteStore, NamesAreUniqueInAnyCaseAndTokensFindTheirPlayer) {
    EXPECT_TRUE(store_->add_player("Ann", "ann", "h1").has_value());
    EXPECT_FALSE(store_->add_player("ANN", "ann", "h2").has_value());
    EXPECT_EQ(store_->player_by_token("h1")->name, "Ann");
    EXPECT_FALSE(store_->player_by_token("h2").has_value());
}

TEST_F(SqliteStore, TheSchemaMigratesOnceAndANewerOneIsRefused) {
    const auto ann = player("Ann");
    submit(ann);
    store_.reset();
    store_ = std::make_unique<server::sqlite_store>(file());
    EXPECT_EQ(store_->schema_version(), 1);
    EXPECT_EQ(store_->pending_count(), 1) << "reopening keeps the runs";
    store_.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "INSERT INTO schema_migrations VALUES (99, 0)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    try {
        server::sqlite_store newer(file());
        FAIL() << "a schema newer than the server's opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("version 99, this server knows up to 1"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
