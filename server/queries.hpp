/*
 * Holds the SQL that takes a run through its states: inserted as pending, claimed under a lease,
 * then settled as ranked or refused. Rows are read by column position, so a changed SELECT or
 * RETURNING list needs the same change in the code that reads it. Within a level the lowest
 * rank_value comes first, and on a tie the lowest id.
 */
#pragma once

// The statements both databases run, with numbered parameters ($1, $2, ...), which SQLite
// binds by their order as PostgreSQL does. Only the claim differs (SQLite has no row locks).
namespace server::queries {

// COALESCE turns the NULL of an empty table into 0, so a new database counts as being before step
// 1.
inline constexpr const char* schema_version =
    "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
inline constexpr const char* record_version =
    "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)";

inline constexpr const char* add_player =
    "INSERT INTO players (name, name_key, token_hash, created_at) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT DO NOTHING RETURNING id";
inline constexpr const char* player_by_token =
    "SELECT id, name, token_hash FROM players WHERE token_hash = $1";
inline constexpr const char* player_by_id =
    "SELECT id, name, token_hash FROM players WHERE id = $1";

inline constexpr const char* add_run =
    "INSERT INTO runs (player_id, level, identity, claimed_total, frames, replay, status, "
    "submitted_at) VALUES ($1, $2, $3, $4, $5, $6, 'pending', $7) RETURNING id";
inline constexpr const char* run =
    "SELECT id, player_id, level, status, reason, claimed_total, frames FROM runs WHERE id = $1";
inline constexpr const char* ranked_replay =
    "SELECT replay FROM runs WHERE id = $1 AND status = 'ranked'";
// This order and the comparison in ranked_ahead must agree, ties included, or a run's rank would
// depend on which of them worked it out.
inline constexpr const char* top =
    "SELECT r.id, r.player_id, p.name, r.claimed_total, r.frames FROM runs r JOIN players p ON "
    "p.id = r.player_id WHERE r.level = $1 AND r.status = 'ranked' ORDER BY r.rank_value, r.id "
    "LIMIT $2";
// The first five columns are those of top, so one function reads both; level and rank_value follow
// for use with ranked_ahead.
inline constexpr const char* ranked_by_run =
    "SELECT r.id, r.player_id, p.name, r.claimed_total, r.frames, r.level, r.rank_value FROM runs "
    "r JOIN players p ON p.id = r.player_id WHERE r.id = $1 AND r.status = 'ranked'";
inline constexpr const char* ranked_of_player =
    "SELECT r.id FROM runs r WHERE r.player_id = $1 AND r.level = $2 AND r.status = 'ranked'";
// Runs ahead of one ranked by rank_value $2 and submitted as $3.
inline constexpr const char* ranked_ahead =
    "SELECT COUNT(*) FROM runs WHERE level = $1 AND status = 'ranked' AND (rank_value < $2 OR "
    "(rank_value = $2 AND id < $3))";
inline constexpr const char* pending_count = "SELECT COUNT(*) FROM runs WHERE status = 'pending'";

// Picks the oldest pending run with no lease or an expired one, and marks it in the same
// statement. attempts goes up on each claim, so it also counts those whose worker never settled
// the run.
inline constexpr const char* claim_sqlite =
    "UPDATE runs SET lease_until = $1, attempts = attempts + 1 WHERE id = (SELECT id FROM runs "
    "WHERE status = 'pending' AND (lease_until IS NULL OR lease_until < $2) ORDER BY id LIMIT 1) "
    "RETURNING id, player_id, level, replay, attempts";
// SKIP LOCKED passes over a row another claim is holding, so workers claiming at the same moment
// get different runs instead of queueing for one.
inline constexpr const char* claim_postgres =
    "UPDATE runs SET lease_until = $1, attempts = attempts + 1 WHERE id = (SELECT id FROM runs "
    "WHERE status = 'pending' AND (lease_until IS NULL OR lease_until < $2) ORDER BY id LIMIT 1 "
    "FOR UPDATE SKIP LOCKED) RETURNING id, player_id, level, replay, attempts";

// Settling, in one transaction.
inline constexpr const char* lock_player = "SELECT id FROM players WHERE id = $1 FOR UPDATE";
inline constexpr const char* settling_run =
    "SELECT status, player_id, level FROM runs WHERE id = $1";
inline constexpr const char* ranked_rival =
    "SELECT id, rank_value FROM runs WHERE player_id = $1 AND level = $2 AND status = 'ranked'";
// Also used on a ranked run that a better one replaces, which is why it sets rank_value as well.
inline constexpr const char* refuse =
    "UPDATE runs SET status = 'refused', reason = $2, rank_value = $3, settled_at = $4, "
    "lease_until = NULL WHERE id = $1";
inline constexpr const char* rank =
    "UPDATE runs SET status = 'ranked', reason = '', rank_value = $2, settled_at = $3, "
    "lease_until = NULL WHERE id = $1";

} // namespace server::queries
