/*
 * Keeps the player's account with a score server, sends queued runs to it and fetches boards and
 * replays. awake reads the settings and the stored account, then update drives the rest: deferred
 * answers first, then the transport's replies, then the next queued run. Requests go through send,
 * which builds the transport on first use and, where there is none, answers with a failure through
 * the deferred list. One run is under way at a time, and it stays at the front of the queue until
 * the server accepts or refuses it.
 */
#include "game/leaderboard/online_scores.hpp"

#include "engine/game_object.hpp"
#include "engine/preferences.hpp"
#include "engine/world.hpp"
#include "game/leaderboard/player_name.hpp"
#include "game/replay/replay_codec.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace velmaro {

namespace {

using nlohmann::json;

constexpr int http_ok = 200;
constexpr int first_client_error = 400;
constexpr std::size_t most_id_digits = 18;

// The digits go into a request path, so nothing else may pass. Numbers of up to 18 digits also fit
// a signed 64-bit integer, whose largest value has 19.
bool all_digits(const std::string& text) {
    return !text.empty() && text.size() <= most_id_digits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr int http_created = 201;
constexpr int http_accepted = 202;
constexpr int http_unauthorized = 401;
constexpr int http_too_many = 429;
constexpr int first_server_error = 500;
constexpr std::size_t most_level_chars = 32;

// A level's name as it goes into a path: letters and digits; the server says which are boards.
bool is_level_word(const std::string& level) {
    return !level.empty() && level.size() <= most_level_chars &&
           std::all_of(level.begin(), level.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

const std::string no_text;

// The server may write an id as a number or as text: 42 and "42" both become "42". Other kinds
// become empty, which register_player reports as a missing id.
std::string id_text(const json& value) {
    if (value.is_number_integer()) {
        return std::to_string(value.get<std::int64_t>());
    }
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::optional<leaderboard_row> row_of(const json& r) {
    // Only the rank is required. A row without a name keeps an empty one, and a total or frame
    // count that is missing or not an integer becomes 0.
    if (!r.is_object() || !r.contains("rank") || !r["rank"].is_number_integer()) {
        return std::nullopt;
    }
    leaderboard_row row;
    row.rank = r["rank"].get<int>();
    row.name = r.value("name", std::string());
    row.total =
        r.contains("total") && r["total"].is_number_integer() ? r["total"].get<std::int64_t>() : 0;
    row.frames = r.contains("frames") && r["frames"].is_number_integer()
                     ? r["frames"].get<std::int64_t>()
                     : 0;
    row.run_id = r.contains("run") ? id_text(r["run"]) : std::string();
    return row;
}

score_request get_request(std::string path) {
    score_request r;
    r.path = std::move(path);
    return r;
}

// Both answers of a board request, gathered before the caller hears of either.
struct board_request {
    leaderboard_view view;
    int waiting = 0;
    std::function<void(const leaderboard_view&)> done;

    // The handlers of both requests share one board_request. With two requests waiting goes from 2
    // to 1 to 0, so done is called once, after the later answer, whichever that is.
    void answered() {
        if (--waiting == 0) {
            done(view);
        }
    }
};

} // namespace

online_settings read_online_settings(const engine::preferences& prefs) {
    online_settings s;
    // Only a stored 1 switches the scores on; without the preference they are off.
    s.enabled = prefs.get_int(online_enabled_key, 0) == 1;
    s.server = prefs.get_string(online_server_key, default_score_server);
    return s;
}

std::string reply_error(const score_reply& reply) {
    if (!reply.answered()) {
        return "the score server cannot be reached: " + reply.failure;
    }
    // With exceptions turned off, a body that is not JSON gives a discarded value, for which
    // is_object is false, so the status text below is used.
    const json body = json::parse(reply.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) {
        return body["error"].get<std::string>();
    }
    return "the score server answered " + std::to_string(reply.status);
}

online_scores::online_scores(score_transport_factory factory,
                             std::optional<std::string> server_override)
    : factory_(std::move(factory)), server_override_(std::move(server_override)) {}

void online_scores::awake() {
    settings_ = read_online_settings(services().preferences());
    server_ = server_override_ ? *server_override_ : settings_.server;
    const auto parsed = parse_score_server(server_);
    // An empty server_fault_ means that server_ parses to an address. The std::get calls on the
    // parsed server elsewhere rely on this, so they must stay behind a check of it.
    server_fault_ =
        std::holds_alternative<std::string>(parsed) ? std::get<std::string>(parsed) : "";
    if (settings_.enabled && !server_fault_.empty()) {
        services().log().warning("ONLINE SCORES: " + server_fault_);
    }
    load_account();
}

void online_scores::load_account() {
    if (!settings_.enabled || !server_fault_.empty() || account_) {
        return;
    }
    const std::string origin = std::get<score_server_address>(parse_score_server(server_)).origin();
    auto kept = read_score_account(services().data_dir(), services().log());
    // An account belongs to the server it was made on; another server needs a new one.
    if (kept && kept->server == origin) {
        account_ = std::move(kept);
    }
}

// The choice is flushed at once. The account is looked up here because awake skips it while the
// scores are off; switching off keeps an account already loaded in memory.
void online_scores::set_enabled(bool on) {
    settings_.enabled = on;
    engine::preferences& prefs = services().preferences();
    prefs.set_int(online_enabled_key, on ? 1 : 0);
    prefs.flush();
    load_account();
}

const std::string& online_scores::player_id() const {
    return account_ ? account_->id : no_text;
}

const std::string& online_scores::player_name() const {
    return account_ ? account_->name : no_text;
}

// Null while the scores are off, so callers have to check. The queue object is made on first use
// and kept when they are switched off later.
run_queue* online_scores::queue() {
    if (!settings_.enabled) {
        return nullptr;
    }
    if (!queue_) {
        queue_ = std::make_unique<run_queue>(services().data_dir() / "online" / "queue",
                                             services().log());
    }
    return queue_.get();
}

// done receives an empty text on success and the reason otherwise. Failures found before sending
// are deferred too, so the caller does not hear back inside its own call.
void online_scores::register_player(const std::string& name,
                                    std::function<void(const std::string&)> done) {
    // This moves done out of the parameter, so it can be used once per call; each use is followed
    // by a return.
    const auto answer_later = [this, &done](std::string why) {
        later([done = std::move(done), why = std::move(why)] { done(why); });
    };
    if (const auto fault = player_name_fault(name)) {
        answer_later(*fault);
        return;
    }
    if (registering_) {
        answer_later("a registration is on its way already");
        return;
    }
    score_request r;
    r.method = "POST";
    r.path = "/v1/players";
    r.content_type = "application/json";
    r.body = json{{"name", name}}.dump();
    registering_ = true;
    send(std::move(r), [this, done = std::move(done)](const score_reply& reply) {
        // Cleared before any outcome is looked at, so a failed registration can be tried again.
        registering_ = false;
        const json body = json::parse(reply.body, nullptr, false);
        // A 201 without an id or a token text fails here as well, as "the score server answered
        // 201" unless the body brings its own error text.
        if (reply.status != http_created || !body.is_object() || !body.contains("token") ||
            !body["token"].is_string() || !body.contains("id")) {
            done(reply_error(reply));
            return;
        }
        score_account a;
        // The origin is stored with the account so that load_account can tell whether it belongs
        // to the server in use.
        a.server = std::get<score_server_address>(parse_score_server(server_)).origin();
        a.id = id_text(body["id"]);
        a.name = body.value("name", std::string());
        a.token = body["token"].get<std::string>();
        if (a.id.empty() || a.name.empty() || a.token.empty()) {
            done("the score server's answer has no id, name or token");
            return;
        }
        // Without a writable data directory the account lives in memory only and is gone after
        // this run.
        if (services().data_dir_writable()) {
            try {
                write_score_account(services().data_dir(), a);
            } catch (const std::exception& e) {
                // Registered for this run only; the next asks again.
                services().log().error(std::string("The score server account is not kept: ") +
                                       e.what());
            }
        }
        services().log().message("ONLINE SCORES: registered as " + a.name + " (player " + a.id +
                                 ")");
        account_ = std::move(a);
        // Runs may have been waiting out an earlier failure; with a new account they need not wait
        // longer.
        backoff_.succeeded();
        done("");
    });
}

// Needs no account: the run waits in the queue until send_next_run finds one. Runs driven by a
// program are left out, and a failure to encode or store is logged rather than thrown, so the
// caller goes on.
void online_scores::queue_best_run(const replay& run) {
    if (!settings_.enabled || run.driven_by_program()) {
        return;
    }
    if (!services().data_dir_writable()) {
        services().log().warning("ONLINE SCORES: the " + run.level +
                                 " run is not queued: " + services().why_data_dir_unwritten());
        return;
    }
    try {
        queue()->push(run.level, encode_replay(run));
    } catch (const std::exception& e) {
        services().log().error("ONLINE SCORES: the " + run.level +
                               " run is not queued: " + e.what());
    }
}

void online_scores::send_next_run() {
    run_queue* q = queue();
    // Called every frame, so each reason to wait is simply tested again in the next one. The
    // transport comes last and is therefore not built before there is a run to send.
    if (run_in_flight_ || !registered() || q == nullptr || q->front() == nullptr ||
        !backoff_.due(clock_) || transport() == nullptr) {
        return;
    }
    score_request r;
    r.method = "POST";
    r.path = "/v1/runs";
    r.content_type = "application/octet-stream";
    // Copied, not moved: the queue keeps the run so that it can be sent again after a failure.
    r.body.assign(q->front()->replay.begin(), q->front()->replay.end());
    r.bearer_token = account_->token;
    run_in_flight_ = true;
    send(std::move(r), [this](const score_reply& reply) { run_answered(reply); });
}

void online_scores::run_answered(const score_reply& reply) {
    run_in_flight_ = false;
    run_queue* q = queue();
    // If the scores were switched off while the run was under way, the reply is dropped and the
    // run stays queued.
    if (q == nullptr || q->front() == nullptr) {
        return;
    }
    const std::string level = q->front()->level;
    engine::log& log = services().log();
    if (reply.status == http_accepted) {
        const json body = json::parse(reply.body, nullptr, false);
        const std::string run =
            body.is_object() && body.contains("run") ? id_text(body["run"]) : std::string("?");
        log.message("ONLINE SCORES: the " + level + " run went to the server as run " + run);
        q->pop();
        backoff_.succeeded();
        return;
    }
    // The run is not popped here. Without an account send_next_run holds it at the front until a
    // new registration has set one.
    if (reply.status == http_unauthorized) {
        log.warning("ONLINE SCORES: the server does not know player " + account_->id +
                    " any more (" + reply_error(reply) + "); the game registers again");
        account_.reset();
        return;
    }
    // Decides between trying again and giving up. No answer, 429, 503 or an unexpected 200 keep
    // the run and start a wait, while another client error such as 404 refuses the run itself.
    const bool again = !reply.answered() || reply.status == http_too_many ||
                       reply.status >= first_server_error || reply.status < first_client_error;
    if (again) {
        // Has to come before the message, which reports the wait that this failure leads to.
        backoff_.failed(clock_);
        log.message("ONLINE SCORES: the " + level + " run is not sent (" + reply_error(reply) +
                    "); tried again in " + std::to_string(static_cast<int>(backoff_.delay())) +
                    " s");
        return;
    }
    log.warning("ONLINE SCORES: the server refused the " + level + " run: " + reply_error(reply));
    // Dropped so that a refused run does not hold up those queued behind it.
    q->pop();
    // The server answers: the next run need not wait.
    backoff_.succeeded();
}

// Null when the scores are off, the server's address has a fault or no factory was given. The
// transport is built on the first request and reused afterwards.
score_transport* online_scores::transport() {
    if (!settings_.enabled || !server_fault_.empty() || !factory_) {
        return nullptr;
    }
    if (!transport_) {
        transport_ = factory_(std::get<score_server_address>(parse_score_server(server_)));
    }
    return transport_.get();
}

void online_scores::send(score_request request, score_reply_handler on_reply) {
    score_transport* t = transport();
    if (t == nullptr) {
        score_reply none;
        // The first reason that applies is given: a player who has switched the scores off is told
        // so even if the server's address has a fault as well.
        none.failure = !settings_.enabled       ? "ONLINE SCORES is off"
                       : !server_fault_.empty() ? server_fault_
                                                : "this build has no way to a score server";
        later([on_reply = std::move(on_reply), none] { on_reply(none); });
        return;
    }
    t->send(std::move(request), std::move(on_reply));
}

void online_scores::later(std::function<void()> call) {
    deferred_.push_back(std::move(call));
}

void online_scores::update() {
    // Answered without the server, still in a later frame as every reply is.
    std::vector<std::function<void()>> due;
    // A call may itself defer another. Swapping the list out keeps this loop's vector unchanged,
    // and the new call waits for the next update.
    due.swap(deferred_);
    for (auto& call : due) {
        call();
    }
    // Polled even while the scores are off, so requests sent before the switch still get their
    // replies.
    if (transport_) {
        transport_->poll();
    }
    // Unscaled time lets the wait after a failed run pass while the game is paused.
    clock_ += static_cast<double>(services().unscaled_delta_time());
    send_next_run();
}

void online_scores::request_top(const std::string& level,
                                std::function<void(const leaderboard_view&)> done) {
    auto board = std::make_shared<board_request>();
    board->view.level = level;
    board->done = std::move(done);
    if (!is_level_word(level)) {
        board->view.error = "no board for \"" + level + "\"";
        board->waiting = 1;
        later([board] { board->answered(); });
        return;
    }
    // Both requests are counted before either is sent; counting them one by one could let the
    // first answer bring the count to 0 and report a board without the player's own row.
    board->waiting = registered() ? 2 : 1;
    send(get_request("/v1/levels/" + level + "/top?limit=" + std::to_string(leaderboard_top_rows)),
         [board](const score_reply& reply) {
             const json body = json::parse(reply.body, nullptr, false);
             if (reply.status != http_ok || !body.is_object() || !body.contains("runs") ||
                 !body["runs"].is_array()) {
                 board->view.error = reply_error(reply);
             } else {
                 for (const json& r : body["runs"]) {
                     // A row without a rank is left out, and the rest of the board is still shown.
                     if (auto row = row_of(r)) {
                         board->view.top.push_back(std::move(*row));
                     }
                 }
             }
             board->answered();
         });
    if (!registered()) {
        return;
    }
    send(get_request("/v1/levels/" + level + "/players/" + account_->id),
         [board](const score_reply& reply) {
             const json body = json::parse(reply.body, nullptr, false);
             if (reply.status != http_ok || !body.is_object()) {
                 // The board's error wins in either order: its handler overwrites the text, while
                 // this one fills it only when empty.
                 if (board->view.error.empty()) {
                     board->view.error = reply_error(reply);
                 }
             } else if (body.contains("best")) {
                 // If "best" is null or has no rank, own stays without a row, and that is not an
                 // error.
                 board->view.own = row_of(body["best"]);
             }
             board->answered();
         });
}

// done gets the replay's bytes as the server sent them, not decoded here, or nothing when the id
// is not a number or the fetch fails. The reason goes only to the log.
void online_scores::request_replay(
    const std::string& run_id, std::function<void(std::optional<std::vector<std::uint8_t>>)> done) {
    if (!all_digits(run_id)) {
        services().log().warning("no replay fetched: \"" + run_id + "\" is not a run's id");
        later([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    send(get_request("/v1/runs/" + run_id + "/replay"),
         [this, run_id, done = std::move(done)](const score_reply& reply) {
             if (reply.status != http_ok) {
                 services().log().warning("the replay of run " + run_id +
                                          " was not fetched: " + reply_error(reply));
                 done(std::nullopt);
                 return;
             }
             done(std::vector<std::uint8_t>(reply.body.begin(), reply.body.end()));
         });
}

online_scores* find_online_scores(const engine::world& world) {
    const auto found = world.find_components<online_scores>(true);
    return found.empty() ? nullptr : found.front();
}

online_scores& create_online_scores(engine::world& world, score_transport_factory factory,
                                    std::optional<std::string> server_override) {
    // An existing object is returned as it is; the factory and the server override passed in are
    // then ignored.
    if (online_scores* existing = find_online_scores(world)) {
        return *existing;
    }
    engine::game_object& holder = world.create(online_scores_object_name);
    // Requests under way, the wait after a failure and a registration kept only in memory would
    // otherwise be lost with the scene.
    holder.keep_across_scene_loads();
    return holder.add<online_scores>(std::move(factory), std::move(server_override));
}

} // namespace velmaro
