#pragma once

#include "engine/component.hpp"
#include "game/leaderboard/retry_backoff.hpp"
#include "game/leaderboard/run_queue.hpp"
#include "game/leaderboard/score_account.hpp"
#include "game/platform/score_server_address.hpp"
#include "game/platform/score_transport.hpp"
#include "game/replay/replay.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class preferences;
}

namespace velmaro {

inline constexpr const char* online_scores_object_name = "OnlineScores";
// The ONLINE SCORES switch (an int, 1 for on; off when absent) and the server's address.
inline constexpr const char* online_enabled_key = "online_scores.enabled";
inline constexpr const char* online_server_key = "online_scores.server";
// The local server `./dev scores` starts.
inline constexpr const char* default_score_server = "http://127.0.0.1:8787";
inline constexpr int leaderboard_top_rows = 10;

// One ranked run of a level's board.
struct leaderboard_row {
    int rank = 0;
    std::string name;
    // The run's drift total and its frames from the level's load to the result: drift levels
    // rank the total, race and flag levels the frames.
    std::int64_t total = 0;
    std::int64_t frames = 0;
    std::string run_id;

    // What the level ranks by.
    std::int64_t value(replay_objective objective) const {
        return objective == replay_objective::drift_total ? total : frames;
    }
};

// A level's top rows and the player's own best; error is not empty when the server could not
// be reached or refused (the text to show).
struct leaderboard_view {
    std::string level;
    std::vector<leaderboard_row> top;
    std::optional<leaderboard_row> own;
    std::string error;
};

// The ONLINE SCORES setting and the server address, as the preferences hold them.
struct online_settings {
    bool enabled = false;
    std::string server = default_score_server;
};
online_settings read_online_settings(const engine::preferences& prefs);

// The game's side of the score server, on an object kept across scene loads: the player's
// registration, the best runs to send, the boards, the ghosts to race. Requests go through the
// transport the factory makes and never block a frame; every callback runs in a later frame's
// update, on the game's thread. While ONLINE SCORES is off nothing is sent and nothing is
// written.
//
// Best runs wait in a queue in the data directory and go one at a time, once registered: a
// run the server takes, or refuses with a reason (a 4xx), leaves the queue (the reason is
// logged); no answer, a 429 or a 5xx is tried again after retry_backoff's delay. A 401 means
// the server no longer knows the player: the run stays and the player registers again.
class online_scores : public engine::component {
public:
    // server_override: the address given for this run (a command line's), in place of the
    // preferences' one.
    online_scores(score_transport_factory factory, std::optional<std::string> server_override);

    bool enabled() const { return settings_.enabled; }
    // Stores the switch in the preferences.
    void set_enabled(bool on);
    // The address in use and, when it cannot be used, why (empty when it can).
    const std::string& server() const { return server_; }
    const std::string& server_fault() const { return server_fault_; }

    // The level's top rows and, once registered, the player's best.
    void request_top(const std::string& level, std::function<void(const leaderboard_view&)> done);
    // The replay bytes of a ranked run; nothing when it could not be fetched.
    void request_replay(const std::string& run_id,
                        std::function<void(std::optional<std::vector<std::uint8_t>>)> done);

    // Registered on the server in use: its id and the player's name (never the token).
    bool registered() const { return account_.has_value(); }
    const std::string& player_id() const;
    const std::string& player_name() const;
    // On, with a usable address, and not registered: the game asks the player's name.
    bool needs_name() const { return enabled() && server_fault_.empty() && !registered(); }
    // Registers under this name; done gets "" once registered, else the reason to show (the
    // name's fault, the server's refusal such as "the name is taken", or no answer).
    void register_player(const std::string& name, std::function<void(const std::string&)> done);

    // A new best run of a level, to send; ignored while off or driven by a program.
    void queue_best_run(const replay& run);
    std::size_t queued_runs() const { return queue_ ? queue_->size() : 0; }
    const retry_backoff& backoff() const { return backoff_; }
    // Seconds on the clock the queue's retries are timed by (the game's unscaled time).
    double clock() const { return clock_; }

    void awake() override;
    void update() override;

private:
    score_transport* transport();
    run_queue* queue();
    void load_account();
    void send_next_run();
    void run_answered(const score_reply& reply);
    void send(score_request request, score_reply_handler on_reply);
    void later(std::function<void()> call);

    score_transport_factory factory_;
    std::optional<std::string> server_override_;
    online_settings settings_;
    std::string server_;
    std::string server_fault_;
    std::unique_ptr<score_transport> transport_;
    std::optional<score_account> account_;
    std::unique_ptr<run_queue> queue_;
    retry_backoff backoff_;
    double clock_ = 0;
    bool run_in_flight_ = false;
    bool registering_ = false;
    std::vector<std::function<void()>> deferred_;
};

// The world's live client, if any.
online_scores* find_online_scores(const engine::world& world);
// The client on an object kept across scene loads; one already living is returned as it is.
online_scores& create_online_scores(engine::world& world, score_transport_factory factory,
                                    std::optional<std::string> server_override = std::nullopt);

// The text of a reply that is not a success: the server's {"error"}, or why nothing came.
std::string reply_error(const score_reply& reply);

} // namespace velmaro
