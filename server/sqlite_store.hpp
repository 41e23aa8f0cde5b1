#pragma once

#include "server/store.hpp"

#include <filesystem>
#include <memory>
#include <mutex>

struct sqlite3;

namespace server {

// The scores in one SQLite file (write-ahead log), for one machine. One connection, shared by
// the server's threads in turn.
class sqlite_store final : public score_store {
public:
    // Opens (or makes) the file and brings its schema up to date; throws naming the file.
    explicit sqlite_store(const std::filesystem::path& file);
    ~sqlite_store() override;
    sqlite_store(const sqlite_store&) = delete;
    sqlite_store& operator=(const sqlite_store&) = delete;

    std::optional<std::int64_t> add_player(const std::string& name, const std::string& name_key,
                                           const std::string& token_hash) override;
    std::optional<player> player_by_token(const std::string& token_hash) override;
    std::optional<player> player_by_id(std::int64_t id) override;
    std::int64_t add_run(const new_run& run) override;
    std::optional<run_state> run(std::int64_t id) override;
    std::optional<std::vector<std::uint8_t>> ranked_replay(std::int64_t id) override;
    std::vector<ranked_run> top(const std::string& level, int limit) override;
    std::optional<ranked_run> ranked_run_of(std::int64_t run) override;
    std::optional<ranked_run> best_of(const std::string& level, std::int64_t player) override;
    std::optional<claimed_run> claim(std::int64_t now, std::int64_t lease_seconds) override;
    bool settle(std::int64_t run, const verdict& v, std::int64_t now) override;
    std::int64_t pending_count() override;

    // The schema version the file is at.
    int schema_version();

private:
    void migrate();
    std::optional<ranked_run> ranked_run_locked(std::int64_t run);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

} // namespace server
