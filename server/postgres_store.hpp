#pragma once

#include "server/store.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>
#include <vector>

namespace server {

// The scores in PostgreSQL, for more than one machine: HTTP fronts holding no state and worker
// processes anywhere, claiming runs with row locks that skip the ones taken. A few connections
// shared by the process's threads.
class postgres_store final : public score_store {
public:
    // Connects and brings the schema up to date (one process at a time, under an advisory
    // lock); throws naming what failed, never the connection string's password.
    explicit postgres_store(const std::string& conninfo, int connections = 8);
    ~postgres_store() override;
    postgres_store(const postgres_store&) = delete;
    postgres_store& operator=(const postgres_store&) = delete;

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

    int schema_version();

private:
    class lease;
    void migrate(pqxx::connection& c);

    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

} // namespace server
