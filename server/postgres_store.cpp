/*
 * Runs the shared SQL statements over a fixed set of connections that the process's threads
 * borrow. Each public operation takes a lease, opens one transaction on it and turns rows into
 * plain structs by column position, so the column order in queries.hpp is part of this code's
 * contract. Operations that write must call commit: a transaction destroyed without it is rolled
 * back, which the early returns and the reads rely on. A run goes from add_run through claim to
 * settle, which leaves a player at most one ranked run on a level.
 */
#include "server/postgres_store.hpp"

#include "server/clock.hpp"
#include "server/queries.hpp"
#include "server/schema.hpp"

#include <pqxx/pqxx>
#include <stdexcept>

namespace server {

namespace {

// Any fixed number: the fronts and workers starting at once migrate one after another.
constexpr std::int64_t migration_lock = 0x76656c6d61726fLL;

pqxx::binarystring as_bytes(const std::vector<std::uint8_t>& bytes) {
    return pqxx::binarystring(bytes.data(), bytes.size());
}

// The bytes are copied out, so they outlive the query result the field belongs to.
std::vector<std::uint8_t> bytes_of(const pqxx::field& f) {
    const pqxx::binarystring b(f);
    return {b.data(), b.data() + b.size()};
}

player player_row(const pqxx::row& r) {
    return {r[0].as<std::int64_t>(), r[1].as<std::string>(), r[2].as<std::string>()};
}

// The rank is no column of the row: top counts the rows it has read, ranked_in counts the runs
// ahead, and each passes the number in.
ranked_run ranked_row(const pqxx::row& r, std::int64_t rank) {
    return {rank,
            r[0].as<std::int64_t>(),
            r[1].as<std::int64_t>(),
            r[2].as<std::string>(),
            r[3].as<std::int32_t>(),
            r[4].as<std::uint32_t>()};
}

// Reads the run, then counts the ranked runs of its level ahead of it: with 4 ahead, its rank is
// 5. Columns 5 and 6 (level and rank_value) are there for that count. nullopt when the run does
// not exist or is not ranked.
std::optional<ranked_run> ranked_in(pqxx::work& w, std::int64_t run) {
    const pqxx::result found = w.exec_params(queries::ranked_by_run, run);
    if (found.empty()) {
        return std::nullopt;
    }
    const pqxx::row& r = found[0];
    const auto ahead = w.exec_params1(queries::ranked_ahead, r[5].as<std::string>(),
                                      r[6].as<std::int64_t>(), run)[0]
                           .as<std::int64_t>();
    return ranked_row(r, ahead + 1);
}

} // namespace

// A connection taken from the pool for one operation, given back after it.
class postgres_store::lease {
public:
    // Waits without a time limit until a connection is idle. A thread holding a lease must not
    // take a second one: if every holder did so, no connection would ever come back.
    explicit lease(postgres_store& store) : store_(store) {
        std::unique_lock lock(store_.mutex_);
        store_.returned_.wait(lock, [&] { return !store_.idle_.empty(); });
        connection_ = std::move(store_.idle_.back());
        store_.idle_.pop_back();
    }
    // Callers declare the lease before their transaction, so the transaction is destroyed first
    // and the connection comes back with none open on it.
    ~lease() {
        const std::lock_guard lock(store_.mutex_);
        store_.idle_.push_back(std::move(connection_));
        store_.returned_.notify_one();
    }
    lease(const lease&) = delete;
    lease& operator=(const lease&) = delete;
    pqxx::connection& get() {
        // A connection the server lost (a restart of the database) is made again.
        if (!connection_->is_open()) {
            // No lock is needed, as this connection has left idle_ and belongs to this lease
            // alone. If connecting throws, the closed connection goes back to the pool and the
            // next lease to get it tries again.
            connection_ = std::make_unique<pqxx::connection>(store_.conninfo_);
        }
        return *connection_;
    }

private:
    postgres_store& store_;
    std::unique_ptr<pqxx::connection> connection_;
};

postgres_store::postgres_store(const std::string& conninfo, int connections) : conninfo_(conninfo) {
    try {
        for (int i = 0; i < connections; ++i) {
            idle_.push_back(std::make_unique<pqxx::connection>(conninfo));
        }
        // No lease is needed here: no other thread can use the store before its constructor ends.
        migrate(*idle_.front());
    } catch (const pqxx::broken_connection& e) {
        throw std::runtime_error(std::string("postgres: cannot connect: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        throw std::runtime_error(std::string("postgres: ") + e.what() + " in " + e.query());
    }
}

postgres_store::~postgres_store() = default;

void postgres_store::migrate(pqxx::connection& c) {
    pqxx::work w(c);
    w.exec_params("SELECT pg_advisory_xact_lock($1)", migration_lock);
    w.exec(migrations_table);
    // Read only once the lock is held, so a process that had to wait sees the steps the one before
    // it committed.
    const auto at = w.exec1(queries::schema_version)[0].as<std::int64_t>();
    const auto all = migrations(sql_dialect::postgres);
    // The last step is taken as the highest version, so migrations() must list them in ascending
    // order. Throwing here leaves the transaction uncommitted and the database as it was.
    if (!all.empty() && at > all.back().version) {
        throw std::runtime_error("postgres: the schema is at version " + std::to_string(at) +
                                 ", this server knows up to " + std::to_string(all.back().version));
    }
    // With the database at version 2 and steps 1 to 4 known, 1 and 2 are skipped, and 3 and 4 are
    // run and recorded. They commit together, so a statement that fails leaves the schema at 2.
    for (const migration& m : all) {
        if (m.version <= at) {
            continue;
        }
        for (const std::string& sql : m.statements) {
            w.exec(sql);
        }
        w.exec_params(queries::record_version, m.version, unix_now());
    }
    w.commit();
}

int postgres_store::schema_version() {
    lease c(*this);
    pqxx::work w(c.get());
    return w.exec1(queries::schema_version)[0].as<int>();
}

std::optional<std::int64_t> postgres_store::add_player(const std::string& name,
                                                       const std::string& name_key,
                                                       const std::string& token_hash) {
    lease c(*this);
    pqxx::work w(c.get());
    const pqxx::result r =
        w.exec_params(queries::add_player, name, name_key, token_hash, unix_now());
    w.commit();
    // The insert does nothing on a conflict with a unique column and then returns no row, so a
    // duplicate is an empty result and not an exception.
    if (r.empty()) {
        return std::nullopt;
    }
    return r[0][0].as<std::int64_t>();
}

std::optional<player> postgres_store::player_by_token(const std::string& token_hash) {
    lease c(*this);
    pqxx::work w(c.get());
    const pqxx::result r = w.exec_params(queries::player_by_token, token_hash);
    if (r.empty()) {
        return std::nullopt;
    }
    return player_row(r[0]);
}

std::optional<player> postgres_store::player_by_id(std::int64_t id) {
    lease c(*this);
    pqxx::work w(c.get());
    const pqxx::result r = w.exec_params(queries::player_by_id, id);
    if (r.empty()) {
        return std::nullopt;
    }
    return player_row(r[0]);
}

std::int64_t postgres_store::add_run(const new_run& run) {
    lease c(*this);
    pqxx::work w(c.get());
    const auto id =
        w.exec_params1(queries::add_run, run.player, run.level, run.identity, run.claimed_total,
                       std::int64_t{run.frames}, as_bytes(run.replay), run.submitted_at)[0]
            .as<std::int64_t>();
    w.commit();
    return id;
}

std::optional<run_state> postgres_store::run(std::int64_t id) {
    lease c(*this);
    pqxx::work w(c.get());
    const pqxx::result r = w.exec_params(queries::run, id);
    if (r.empty()) {
        return std::nullopt;
    }
    const pqxx::row& row = r[0];
    return run_state{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                     row[2].as<std::string>(),  row[3].as<std::string>(),
                     row[4].as<std::string>(),  row[5].as<std::int32_t>(),
                     row[6].as<std::uint32_t>()};
}

std::optional<std::vector<std::uint8_t>> postgres_store::ranked_replay(std::int64_t id) {
    lease c(*this);
    pqxx::work w(c.get());
    const pqxx::result r = w.exec_params(queries::ranked_replay, id);
    if (r.empty()) {
        return std::nullopt;
    }
    return bytes_of(r[0][0]);
}

std::vector<ranked_run> postgres_store::top(const std::string& level, int limit) {
    lease c(*this);
    pqxx::work w(c.get());
    std::vector<ranked_run> out;
    for (const pqxx::row& r : w.exec_params(queries::top, level, limit)) {
        // The query's order makes the rank: the first row arrives while out is empty and gets 1.
        out.push_back(ranked_row(r, static_cast<std::int64_t>(out.size()) + 1));
    }
    return out;
}

std::optional<ranked_run> postgres_store::ranked_run_of(std::int64_t run) {
    lease c(*this);
    pqxx::work w(c.get());
    return ranked_in(w, run);
}

// The player's one ranked run on the level is the best one, since settle refuses whichever of two
// runs is worse.
std::optional<ranked_run> postgres_store::best_of(const std::string& level, std::int64_t player) {
    lease c(*this);
    pqxx::work w(c.get());
    const pqxx::result r = w.exec_params(queries::ranked_of_player, player, level);
    if (r.empty()) {
        return std::nullopt;
    }
    return ranked_in(w, r[0][0].as<std::int64_t>());
}

// Claimed at 1000 for 60 seconds, a run is leased until 1060 and can be claimed again from 1061 on
// if nobody has settled it.
std::optional<claimed_run> postgres_store::claim(std::int64_t now, std::int64_t lease_seconds) {
    lease c(*this);
    pqxx::work w(c.get());
    const pqxx::result r = w.exec_params(queries::claim_postgres, now + lease_seconds, now);
    // Committing gives up the row lock at once; during the re-simulation only lease_until keeps
    // other workers off the run.
    w.commit();
    if (r.empty()) {
        return std::nullopt;
    }
    const pqxx::row& row = r[0];
    return claimed_run{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                       row[2].as<std::string>(), bytes_of(row[3]), row[4].as<int>()};
}

bool postgres_store::settle(std::int64_t run, const verdict& v, std::int64_t now) {
    lease c(*this);
    pqxx::work w(c.get());
    // The row stays locked until commit. If a lease ran out and two workers judged the same run,
    // the second waits here, finds it no longer pending and gets false.
    const pqxx::result current =
        w.exec_params(std::string(queries::settling_run) + " FOR UPDATE", run);
    if (current.empty() || current[0][0].as<std::string>() != pending_status) {
        return false;
    }
    const auto who = current[0][1].as<std::int64_t>();
    const auto level = current[0][2].as<std::string>();
    if (!v.verified) {
        w.exec_params(queries::refuse, run, v.reason, nullptr, now);
    } else {
        // Two workers settling one player's runs on one level take turns here.
        w.exec_params(queries::lock_player, who);
        // Must come after the player's lock, or two runs settled at once could each miss the other
        // and both be ranked.
        const pqxx::result rival = w.exec_params(queries::ranked_rival, who, level);
        // Lower is better, and a tie keeps the run already ranked. Against a rival at 5000, a run
        // of 5000 or 5200 is refused and one of 4900 takes its place.
        if (!rival.empty() && rival[0][1].as<std::int64_t>() <= v.rank_value) {
            w.exec_params(queries::refuse, run, std::string(not_best_reason), v.rank_value, now);
        } else {
            // The old run is refused before the new one is ranked, so there are never two ranked
            // at once, even within the transaction.
            if (!rival.empty()) {
                w.exec_params(queries::refuse, rival[0][0].as<std::int64_t>(),
                              std::string(not_best_reason), rival[0][1].as<std::int64_t>(), now);
            }
            w.exec_params(queries::rank, run, v.rank_value, now);
        }
    }
    w.commit();
    return true;
}

std::int64_t postgres_store::pending_count() {
    lease c(*this);
    pqxx::work w(c.get());
    return w.exec1(queries::pending_count)[0].as<std::int64_t>();
}

} // namespace server
