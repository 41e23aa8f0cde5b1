#include "game/leaderboard/online_scores.hpp"

#include "engine/game_object.hpp"
#include "engine/preferences.hpp"
#include "engine/world.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace velmaro {

namespace {

using nlohmann::json;

constexpr int http_ok = 200;
constexpr std::size_t most_id_digits = 18;

bool all_digits(const std::string& text) {
    return !text.empty() && text.size() <= most_id_digits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Level0 to Level9: the boards the server keeps.
bool is_board_level(const std::string& level) {
    return level.size() == 6 && level.starts_with("Level") && level[5] >= '0' && level[5] <= '9';
}

std::string id_text(const json& value) {
    if (value.is_number_integer()) {
        return std::to_string(value.get<std::int64_t>());
    }
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::optional<leaderboard_row> row_of(const json& r) {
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

    void answered() {
        if (--waiting == 0) {
            done(view);
        }
    }
};

} // namespace

online_settings read_online_settings(const engine::preferences& prefs) {
    online_settings s;
    s.enabled = prefs.get_int(online_enabled_key, 0) == 1;
    s.server = prefs.get_string(online_server_key, default_score_server);
    return s;
}

std::string reply_error(const score_reply& reply) {
    if (!reply.answered()) {
        return "the score server cannot be reached: " + reply.failure;
    }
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
    server_fault_ =
        std::holds_alternative<std::string>(parsed) ? std::get<std::string>(parsed) : "";
    if (settings_.enabled && !server_fault_.empty()) {
        services().log().warning("ONLINE SCORES: " + server_fault_);
    }
}

void online_scores::set_enabled(bool on) {
    settings_.enabled = on;
    engine::preferences& prefs = services().preferences();
    prefs.set_int(online_enabled_key, on ? 1 : 0);
    prefs.flush();
}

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
        none.failure = !settings_.enabled ? "ONLINE SCORES is off" : server_fault_;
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
    due.swap(deferred_);
    for (auto& call : due) {
        call();
    }
    if (transport_) {
        transport_->poll();
    }
}

void online_scores::request_top(const std::string& level,
                                std::function<void(const leaderboard_view&)> done) {
    auto board = std::make_shared<board_request>();
    board->view.level = level;
    board->done = std::move(done);
    if (!is_board_level(level)) {
        board->view.error = "no board for \"" + level + "\"; the boards are Level0 to Level9";
        board->waiting = 1;
        later([board] { board->answered(); });
        return;
    }
    board->waiting = player_id_.empty() ? 1 : 2;
    send(get_request("/v1/levels/" + level + "/top?limit=" + std::to_string(leaderboard_top_rows)),
         [board](const score_reply& reply) {
             const json body = json::parse(reply.body, nullptr, false);
             if (reply.status != http_ok || !body.is_object() || !body.contains("runs") ||
                 !body["runs"].is_array()) {
                 board->view.error = reply_error(reply);
             } else {
                 for (const json& r : body["runs"]) {
                     if (auto row = row_of(r)) {
                         board->view.top.push_back(std::move(*row));
                     }
                 }
             }
             board->answered();
         });
    if (player_id_.empty()) {
        return;
    }
    send(get_request("/v1/levels/" + level + "/players/" + player_id_),
         [board](const score_reply& reply) {
             const json body = json::parse(reply.body, nullptr, false);
             if (reply.status != http_ok || !body.is_object()) {
                 if (board->view.error.empty()) {
                     board->view.error = reply_error(reply);
                 }
             } else if (body.contains("best")) {
                 board->view.own = row_of(body["best"]);
             }
             board->answered();
         });
}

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
    if (online_scores* existing = find_online_scores(world)) {
        return *existing;
    }
    engine::game_object& holder = world.create(online_scores_object_name);
    holder.keep_across_scene_loads();
    return holder.add<online_scores>(std::move(factory), std::move(server_override));
}

} // namespace velmaro
