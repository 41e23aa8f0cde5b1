#include "server/sqlite_store.hpp"

#include "server/clock.hpp"
#include "server/queries.hpp"
#include "server/schema.hpp"

#include <ctime>
#include <sqlite3.h>
#include <stdexcept>
#include <variant>

namespace server {

namespace {

// How long a statement waits for another process's write (a --worker on the same file).
constexpr int busy_wait_ms = 10000;

using value = std::variant<std::nullptr_t, std::int64_t, std::string, std::vector<std::uint8_t>>;

// One prepared statement, owned by a scope. Callers that read a single row and return rely on the
// destructor to end the statement, which is also what ends its implicit transaction when no
// explicit one is open.
class statement {
public:
    statement(sqlite3* db, const char* sql) : db_(db) {
        // On an error SQLite leaves stmt_ null, so nothing leaks although the destructor does not
        // run after this throw.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            fail(sql);
        }
    }
    ~statement() { sqlite3_finalize(stmt_); }
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;

    // Binds $1, $2, ... by name: SQLite numbers named parameters in the order they first
    // appear, which need not be theirs.
    statement& bind(std::initializer_list<value> values) {
        int number = 1;
        for (const value& v : values) {
            // If a query mentions $2 before $1, SQLite gives $2 the index 1; looking up the name
            // still puts the second value there.
            const std::string name = "$" + std::to_string(number++);
            const int at = sqlite3_bind_parameter_index(stmt_, name.c_str());
            // Index 0 means the query has no such parameter, so one value too many throws. One too
            // few is not noticed here: an unbound parameter is NULL.
            if (at == 0) {
                fail(name.c_str());
            }
            int rc = SQLITE_OK;
            if (const auto* n = std::get_if<std::int64_t>(&v)) {
                rc = sqlite3_bind_int64(stmt_, at, *n);
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes. The values usually live in a
                // braced list that is gone before step() runs, so a pointer to them would dangle.
                rc = sqlite3_bind_text(stmt_, at, s->data(), static_cast<int>(s->size()),
                                       SQLITE_TRANSIENT);
            } else if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&v)) {
                rc = sqlite3_bind_blob64(stmt_, at, b->data(), b->size(), SQLITE_TRANSIENT);
            } else {
                rc = sqlite3_bind_null(stmt_, at);
            }
            if (rc != SQLITE_OK) {
                fail("bind");
            }
        }
        return *this;
    }
    // The next row; false when there is none.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        // Every result but a row or the end throws, including a file still busy after
        // busy_wait_ms.
        if (rc != SQLITE_DONE) {
            fail(sqlite3_sql(stmt_));
        }
        return false;
    }
    // A NULL column reads as 0 here, and as an empty string or vector in text() and bytes(), so
    // callers cannot tell NULL from those.
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        // The text is fetched before its size is asked for, so that sqlite3_column_bytes counts
        // the UTF-8 form just returned. Using the size keeps embedded zero bytes.
        const auto* p = sqlite3_column_text(stmt_, column);
        return p == nullptr
                   ? std::string()
                   : std::string(reinterpret_cast<const char*>(p),
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    std::vector<std::uint8_t> bytes(int column) const {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        return p == nullptr ? std::vector<std::uint8_t>()
                            : std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(stmt_, column));
    }

private:
    // sqlite3_errmsg describes the connection's latest call, so this must run before another call
    // on db_.
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_) + " in " + what);
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void run_sql(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied first because it belongs to SQLite's allocator and is freed before
        // the throw.
        const std::string why = message != nullptr ? message : "unknown";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + why + " in " + sql);
    }
}

// BEGIN IMMEDIATE takes the write lock at once, so a transaction never fails half way for
// another writer; it rolls back unless committed.
class transaction {
public:
    explicit transaction(sqlite3* db) : db_(db) { run_sql(db_, "BEGIN IMMEDIATE"); }
    ~transaction() {
        if (!done_) {
            // Calls sqlite3_exec directly and ignores the result: run_sql throws, and this may run
            // while another exception unwinds.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;
    void commit() {
        // done_ is set only after COMMIT succeeds; if it throws, the destructor still rolls back.
        run_sql(db_, "COMMIT");
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

// Both player queries must give id, name and token hash in this order.
player player_row(const statement& s) {
    return {s.integer(0), s.text(1), s.text(2)};
}

} // namespace

sqlite_store::sqlite_store(const std::filesystem::path& file) : file_(file) {
    // FULLMUTEX serializes single SQLite calls only. A transaction belongs to the connection, not
    // to a thread, so mutex_ is still needed to keep other threads' statements out of it.
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // it is null only when memory ran out.
        const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("sqlite: cannot open " + file.string() + ": " + why);
    }
    // The destructor does not run when the constructor throws, so the connection is closed here.
    try {
        // Set before the first SQL, since another process may already hold the file.
        sqlite3_busy_timeout(db_, busy_wait_ms);
        run_sql(db_, "PRAGMA journal_mode = WAL");
        // With the log, NORMAL still keeps every committed transaction through a crash of the
        // process; only a power cut may lose the last ones.
        run_sql(db_, "PRAGMA synchronous = NORMAL");
        // SQLite keeps this setting per connection and ignores a change inside a transaction, so
        // it must come before migrate().
        run_sql(db_, "PRAGMA foreign_keys = ON");
        migrate();
    } catch (const std::runtime_error& e) {
        sqlite3_close(db_);
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

sqlite_store::~sqlite_store() {
    sqlite3_close(db_);
}

// The upgrade is one transaction: two processes opening the same file take turns, the second
// reading the version the first recorded, and a failure leaves the old schema whole.
void sqlite_store::migrate() {
    transaction t(db_);
    run_sql(db_, migrations_table);
    statement current(db_, queries::schema_version);
    current.step();
    const std::int64_t at = current.integer(0);
    const auto all = migrations(sql_dialect::sqlite);
    // back() is taken as the newest version, so the list must be in ascending order. A file at 5
    // with a server that knows 4 throws, and the transaction rolls back.
    if (!all.empty() && at > all.back().version) {
        throw std::runtime_error("the schema is at version " + std::to_string(at) +
                                 ", this server knows up to " + std::to_string(all.back().version));
    }
    for (const migration& m : all) {
        // With the file at 2 and migrations 1 to 4, the first two are skipped, then 3 and 4 are
        // run and recorded.
        if (m.version <= at) {
            continue;
        }
        for (const std::string& sql : m.statements) {
            run_sql(db_, sql);
        }
        statement done(db_, queries::record_version);
        done.bind({std::int64_t{m.version}, unix_now()}).step();
    }
    t.commit();
}

int sqlite_store::schema_version() {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::schema_version);
    s.step();
    return static_cast<int>(s.integer(0));
}

std::optional<std::int64_t> sqlite_store::add_player(const std::string& name,
                                                     const std::string& name_key,
                                                     const std::string& token_hash) {
    // Declared before the statement so that it is destroyed after it: the statement is finalized
    // while the mutex is still held. The other operations keep this order too.
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::add_player);
    s.bind({name, name_key, token_hash, unix_now()});
    if (!s.step()) {
        return std::nullopt;
    }
    return s.integer(0);
}

std::optional<player> sqlite_store::player_by_token(const std::string& token_hash) {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::player_by_token);
    s.bind({token_hash});
    if (!s.step()) {
        return std::nullopt;
    }
    return player_row(s);
}

std::optional<player> sqlite_store::player_by_id(std::int64_t id) {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::player_by_id);
    s.bind({id});
    if (!s.step()) {
        return std::nullopt;
    }
    return player_row(s);
}

std::int64_t sqlite_store::add_run(const new_run& run) {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::add_run);
    // The order here is that of $1 to $7. A 32-bit unsigned frame count fits the signed 64-bit
    // value without loss.
    s.bind({run.player, run.level, run.identity, std::int64_t{run.claimed_total},
            std::int64_t{run.frames}, run.replay, run.submitted_at});
    s.step();
    return s.integer(0);
}

std::optional<run_state> sqlite_store::run(std::int64_t id) {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::run);
    s.bind({id});
    if (!s.step()) {
        return std::nullopt;
    }
    return run_state{s.integer(0),
                     s.integer(1),
                     s.text(2),
                     s.text(3),
                     s.text(4),
                     static_cast<std::int32_t>(s.integer(5)),
                     static_cast<std::uint32_t>(s.integer(6))};
}

std::optional<std::vector<std::uint8_t>> sqlite_store::ranked_replay(std::int64_t id) {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::ranked_replay);
    s.bind({id});
    if (!s.step()) {
        return std::nullopt;
    }
    return s.bytes(0);
}

std::vector<ranked_run> sqlite_store::top(const std::string& level, int limit) {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::top);
    s.bind({level, std::int64_t{limit}});
    std::vector<ranked_run> out;
    while (s.step()) {
        // The rank is the row's place in the query's order: out is still empty for the first row,
        // giving 0 + 1 = 1.
        out.push_back({static_cast<std::int64_t>(out.size()) + 1, s.integer(0), s.integer(1),
                       s.text(2), static_cast<std::int32_t>(s.integer(3)),
                       static_cast<std::uint32_t>(s.integer(4))});
    }
    return out;
}

// The caller holds mutex_, which is not recursive, and an open transaction, so that the run and
// the count of those ahead come from the same state.
std::optional<ranked_run> sqlite_store::ranked_run_locked(std::int64_t run) {
    statement s(db_, queries::ranked_by_run);
    s.bind({run});
    if (!s.step()) {
        return std::nullopt;
    }
    ranked_run r{0,
                 s.integer(0),
                 s.integer(1),
                 s.text(2),
                 static_cast<std::int32_t>(s.integer(3)),
                 static_cast<std::uint32_t>(s.integer(4))};
    statement ahead(db_, queries::ranked_ahead);
    // Columns 5 and 6 of the run's row serve only as input to this count. With 3 runs ahead the
    // rank is 4.
    ahead.bind({s.text(5), s.integer(6), r.run});
    ahead.step();
    r.rank = ahead.integer(0) + 1;
    return r;
}

std::optional<ranked_run> sqlite_store::ranked_run_of(std::int64_t run) {
    const std::lock_guard lock(mutex_);
    // Without the transaction another process could settle a run between the two queries, and the
    // rank would not fit the run.
    transaction t(db_);
    auto r = ranked_run_locked(run);
    t.commit();
    return r;
}

std::optional<ranked_run> sqlite_store::best_of(const std::string& level, std::int64_t player) {
    const std::lock_guard lock(mutex_);
    transaction t(db_);
    statement s(db_, queries::ranked_of_player);
    s.bind({player, level});
    std::optional<ranked_run> r;
    if (s.step()) {
        r = ranked_run_locked(s.integer(0));
    }
    t.commit();
    return r;
}

std::optional<claimed_run> sqlite_store::claim(std::int64_t now, std::int64_t lease_seconds) {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::claim_sqlite);
    // With now = 1000 and a lease of 60, $1 is 1060 and $2 is 1000. Choosing and leasing the run
    // are a single statement, so two processes cannot both take it between steps.
    s.bind({now + lease_seconds, now});
    if (!s.step()) {
        return std::nullopt;
    }
    return claimed_run{s.integer(0), s.integer(1), s.text(2), s.bytes(3),
                       static_cast<int>(s.integer(4))};
}

bool sqlite_store::settle(std::int64_t run, const verdict& v, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    transaction t(db_);
    statement current(db_, queries::settling_run);
    current.bind({run});
    // Rechecked inside the transaction, because a run whose lease ended may have been judged by
    // two workers. The later one, or an unknown id, gets false with nothing written.
    if (!current.step() || current.text(0) != pending_status) {
        return false;
    }
    if (!v.verified) {
        // A temporary statement is finalized at the end of its line, so no write is left open when
        // COMMIT runs.
        statement(db_, queries::refuse).bind({run, v.reason, nullptr, now}).step();
    } else {
        statement rival(db_, queries::ranked_rival);
        rival.bind({current.integer(1), current.text(2)});
        const bool has_rival = rival.step();
        // Lower is better and a tie keeps the rival. Against a rival at -500, a run at -480 is
        // refused, while one at -520 takes its place.
        if (has_rival && rival.integer(1) <= v.rank_value) {
            statement(db_, queries::refuse)
                .bind({run, std::string(not_best_reason), v.rank_value, now})
                .step();
        } else {
            // The rival is refused before the new run is ranked, so the player never has two
            // ranked runs on the level, even between statements.
            if (has_rival) {
                statement(db_, queries::refuse)
                    .bind({rival.integer(0), std::string(not_best_reason), rival.integer(1), now})
                    .step();
            }
            statement(db_, queries::rank).bind({run, v.rank_value, now}).step();
        }
    }
    t.commit();
    return true;
}

std::int64_t sqlite_store::pending_count() {
    const std::lock_guard lock(mutex_);
    statement s(db_, queries::pending_count);
    s.step();
    return s.integer(0);
}

} // namespace server
