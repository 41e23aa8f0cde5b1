// The SQLite store: the rules every store keeps, and a schema that migrates once.

#include "server/sqlite_store.hpp"
#include "server/support/store_rules.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using server_test::StoreRules;

// Keeps the path beside the store, because the test here closes and reopens the same file, which
// the shared rules do not need.
class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = test_support::scratch_dir() / "scores.db";
        store_ = std::make_unique<server::sqlite_store>(file_);
    }
    const std::filesystem::path& file() const { return file_; }
    std::int64_t player(const std::string& name) {
        // Passes the name unchanged as its own uniqueness key, and reads the result unchecked, so
        // the name must be new to the store.
        return *store_->add_player(name, name, "hash-of-" + name);
    }
    void submit(std::int64_t who) { store_->add_run({who, "Level0", "id", 0, 10, {1}, 0}); }

    std::filesystem::path file_;
    std::unique_ptr<server::sqlite_store> store_;
};

INSTANTIATE_TEST_SUITE_P(Sqlite, StoreRules,
                         ::testing::Values(server_test::store_maker{
                             "sqlite",
                             [] {
                                 // Every call gets a new directory, so no rule sees rows left by
                                 // another.
                                 return std::make_unique<server::sqlite_store>(
                                     test_support::scratch_dir() / "rules.db");
                             }}),
                         [](const auto&) { return std::string("Sqlite"); });

TEST_F(SqliteStore, TheSchemaMigratesOnceAndANewerOneIsRefused) {
    const auto ann = player("Ann");
    submit(ann);
    // Closed first: the assignment below constructs the new store before it releases the old one,
    // which would leave two open on one file.
    store_.reset();
    store_ = std::make_unique<server::sqlite_store>(file());
    EXPECT_EQ(store_->schema_version(), 1);
    EXPECT_EQ(store_->pending_count(), 1) << "reopening keeps the runs";
    // Releases the file before a plain SQLite connection edits it.
    store_.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // Poses as a later server's migration. Were the insert to fail, the store would open normally
    // and the FAIL below would report it.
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
