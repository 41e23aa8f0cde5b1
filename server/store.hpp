#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct player {
    std::int64_t id = 0;
    std::string name;
    std::string token_hash;
};

// A run as received: its replay whole, and what the file claims.
struct new_run {
    std::int64_t player = 0;
    std::string level;
    std::string identity;
    std::int32_t claimed_total = 0;
    std::uint32_t frames = 0;
    std::vector<std::uint8_t> replay;
    std::int64_t submitted_at = 0;
};

// The run states, as stored and as the API names them.
inline constexpr const char* pending_status = "pending";
inline constexpr const char* ranked_status = "ranked";
inline constexpr const char* refused_status = "refused";

struct run_state {
    std::int64_t id = 0;
    std::int64_t player = 0;
    std::string level;
    std::string status;
    std::string reason;
    std::int32_t total = 0;
    std::uint32_t frames = 0;
};

struct ranked_run {
    std::int64_t rank = 0;
    std::int64_t run = 0;
    std::int64_t player = 0;
    std::string name;
    std::int32_t total = 0;
    std::uint32_t frames = 0;
};

// A pending run a worker has taken for a while (its lease); another takes it once that ends.
struct claimed_run {
    std::int64_t id = 0;
    std::int64_t player = 0;
    std::string level;
    std::vector<std::uint8_t> replay;
    // How many times it has been claimed, this time included.
    int attempts = 0;
};

// What the re-simulation decided. A verified run is ranked by rank_value, lower first (the
// drift total negated, or the frames), ties going to the earlier submission.
struct verdict {
    bool verified = false;
    std::string reason;
    std::int64_t rank_value = 0;
};

// The reason a verified run that does not beat the player's ranked run is kept under.
inline constexpr const char* not_best_reason = "not the player's best run on this level";

// The scores' storage. Every operation is one transaction: a run is stored whole or not at
// all, and a verdict ranks one run per player and level.
class score_store {
public:
    virtual ~score_store() = default;

    // nullopt when the name (in any case) is taken.
    virtual std::optional<std::int64_t> add_player(const std::string& name,
                                                   const std::string& name_key,
                                                   const std::string& token_hash) = 0;
    virtual std::optional<player> player_by_token(const std::string& token_hash) = 0;
    virtual std::optional<player> player_by_id(std::int64_t id) = 0;

    virtual std::int64_t add_run(const new_run& run) = 0;
    virtual std::optional<run_state> run(std::int64_t id) = 0;
    // The replay of a run that is ranked now; nullopt otherwise.
    virtual std::optional<std::vector<std::uint8_t>> ranked_replay(std::int64_t id) = 0;
    virtual std::vector<ranked_run> top(const std::string& level, int limit) = 0;
    virtual std::optional<ranked_run> ranked_run_of(std::int64_t run) = 0;
    virtual std::optional<ranked_run> best_of(const std::string& level, std::int64_t player) = 0;

    // Takes the oldest pending run whose lease has run out (or that has none) until now +
    // lease_seconds.
    virtual std::optional<claimed_run> claim(std::int64_t now, std::int64_t lease_seconds) = 0;
    // Settles a pending run: ranked (the player's ranked run on its level becomes refused as
    // not the best) or refused as not the best, when verified; refused with the reason when
    // not. A run settled already is left as it is: false.
    virtual bool settle(std::int64_t run, const verdict& v, std::int64_t now) = 0;
    virtual std::int64_t pending_count() = 0;
};

} // namespace server
