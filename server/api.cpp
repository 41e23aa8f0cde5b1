/*
 * Answers score requests, whatever carried them, from a store. Each request other than OPTIONS
 * passes a limit on its address, then its path is split into segments and matched to one handler.
 * Registering hands out a token whose hash goes to the store; submitting a run needs that token,
 * decodes the replay and stores it as pending for a later verdict. The other handlers read state
 * back. Replies leave through handle, which turns exceptions into a 500 and adds the common
 * headers to errors and successes alike.
 */
#include "server/api.hpp"

#include "game/leaderboard/player_name.hpp"
#include "game/replay/replay_codec.hpp"
#include "server/clock.hpp"
#include "server/player_names.hpp"
#include "server/run_rules.hpp"
#include "server/tokens.hpp"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

namespace server {

namespace {

using nlohmann::json;

// Ids are positive and fit a 64-bit integer with room: at most 18 digits.
constexpr std::size_t most_id_digits = 18;
constexpr std::string_view bearer = "Bearer ";
constexpr const char* retry_after_seconds = "1";

api_response reply(int status, const json& body) {
    return {status, "application/json", body.dump(), {}};
}

api_response error(int status, const std::string& what) {
    return reply(status, json{{"error", what}});
}

api_response too_many() {
    api_response r = error(429, "too many requests; wait and try again");
    r.headers.emplace_back("Retry-After", retry_after_seconds);
    return r;
}

// Empty segments are dropped, so "/v1//runs/" gives the same two parts as "/v1/runs", and "/"
// gives none.
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t next = path.find('/', at);
        const std::size_t end = next == std::string::npos ? path.size() : next;
        if (end > at) {
            parts.push_back(path.substr(at, end - at));
        }
        at = end + 1;
    }
    return parts;
}

// The length check comes first, so from_chars cannot overflow and its result needs no look: 18
// nines still fit in 64 bits. "007" gives 7, and "0" passes, so a caller with a lower bound checks
// it itself, as top does.
std::optional<std::int64_t> id_of(const std::string& text) {
    if (text.empty() || text.size() > most_id_digits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}

json ranked_json(const ranked_run& r) {
    return json{{"rank", r.rank}, {"run", r.run},     {"player", r.player},
                {"name", r.name}, {"total", r.total}, {"frames", r.frames}};
}

} // namespace

// The limiters read settings_ and not the parameter, which has been moved from. This relies on
// settings_ being declared before them in the class, since members are built in that order.
api::api(score_store& store, api_settings settings)
    : store_(store), settings_(std::move(settings)),
      by_address_(settings_.address_rate, settings_.address_burst),
      by_token_(settings_.run_rate, settings_.run_burst),
      registrations_(settings_.register_rate, settings_.register_burst) {
    // Zero and anything above the replay format's cap both become the cap, so the setting can
    // lower the limit but not raise it.
    if (settings_.most_body_bytes == 0 ||
        settings_.most_body_bytes > velmaro::most_replay_file_bytes) {
        settings_.most_body_bytes = velmaro::most_replay_file_bytes;
    }
}

api_response api::handle(const api_request& request) {
    api_response response;
    try {
        // A browser's preflight is answered ahead of the limiter, so it uses up none of the
        // address's allowance.
        if (request.method == "OPTIONS") {
            response = {204, "", "", {}};
        } else if (!by_address_.allow("a:" + request.remote_address)) {
            response = too_many();
        } else {
            response = route(request, split_path(request.path));
        }
    } catch (const std::exception& e) {
        // The store's message names the statement, never a parameter's value.
        std::cerr << "velmaro-scores: " << request.method << ' ' << request.path << ": " << e.what()
                  << '\n';
        response = error(500, "the server failed; try again later");
    }
    // Placed after the try block so that 429 and 500 replies get these headers too; without them a
    // browser hides the error from the calling page.
    add_cors(request, response);
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    return response;
}

// The path is matched before the method, so a known path with the wrong method gives 405 and an
// unknown path 404. "GET /v1/runs/12/replay" splits into four parts and reaches run_replay(12).
api_response api::route(const api_request& request, const std::vector<std::string>& parts) {
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    const auto wrong_method = [] { return error(405, "method not allowed here"); };
    if (parts.size() < 2 || parts[0] != "v1") {
        return error(404, "no such route");
    }
    const std::string& what = parts[1];
    if (what == "health" && parts.size() == 2) {
        return get ? reply(200, json{{"status", "ok"}, {"pending", store_.pending_count()}})
                   : wrong_method();
    }
    if (what == "players" && parts.size() == 2) {
        return post ? register_player(request) : wrong_method();
    }
    if (what == "runs" && parts.size() == 2) {
        return post ? submit_run(request) : wrong_method();
    }
    if (what == "runs" && (parts.size() == 3 || (parts.size() == 4 && parts[3] == "replay"))) {
        if (!get) {
            return wrong_method();
        }
        const auto id = id_of(parts[2]);
        if (!id) {
            return error(404, "no such run");
        }
        return parts.size() == 3 ? run_status(*id) : run_replay(*id);
    }
    if (what == "levels" && parts.size() >= 4 && is_board_level(parts[2])) {
        if (parts.size() == 4 && parts[3] == "top") {
            return get ? top(parts[2], request) : wrong_method();
        }
        if (parts.size() == 5 && parts[3] == "players") {
            const auto id = id_of(parts[4]);
            if (!id) {
                return error(404, "no such player");
            }
            return get ? player_best(parts[2], *id) : wrong_method();
        }
    }
    // An unknown level gets its own message at whatever depth; a known level with an unmatched
    // tail falls through to the general 404.
    if (what == "levels" && parts.size() >= 3 && !is_board_level(parts[2])) {
        return error(404, "no such level; the levels are Level0 to Level9");
    }
    return error(404, "no such route");
}

api_response api::register_player(const api_request& request) {
    // Counted before the body is parsed, so failed attempts use up the allowance as well.
    if (!registrations_.allow(request.remote_address)) {
        return too_many();
    }
    // The false turns off parse exceptions: bad JSON comes back as a discarded value and gives a
    // 400, where a throw would end as a 500 in handle.
    const json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("name") ||
        !body["name"].is_string()) {
        return error(400, "the body is a JSON object with a \"name\"");
    }
    const std::string name = body["name"].get<std::string>();
    if (const auto why = velmaro::player_name_fault(name)) {
        return error(400, *why);
    }
    const issued_token token = issue_token();
    // No look-up of the name comes first; an absent id is how the store says that it is taken.
    const auto id = store_.add_player(name, name_key(name), token.hash);
    if (!id) {
        return error(409, "the name is taken");
    }
    // The plain token goes out in this reply, while add_player was given its hash alone, so the
    // client has to keep it.
    return reply(201, json{{"id", *id}, {"name", name}, {"token", token.token}});
}

api_response api::submit_run(const api_request& request) {
    if (!request.authorization.starts_with(bearer)) {
        api_response r = error(401, "a run needs the player's token (Authorization: Bearer)");
        r.headers.emplace_back("WWW-Authenticate", "Bearer");
        return r;
    }
    const std::string hash =
        token_hash(std::string_view(request.authorization).substr(bearer.size()));
    const std::optional<player> who = store_.player_by_token(hash);
    if (!who || !same_hash(who->token_hash, hash)) {
        api_response r = error(401, "the token is not a player's");
        r.headers.emplace_back("WWW-Authenticate", "Bearer");
        return r;
    }
    // Keyed by the token's hash once it is known to belong to a player: unknown tokens are turned
    // away earlier, and one player's requests from several addresses share one allowance.
    if (!by_token_.allow("t:" + hash)) {
        return too_many();
    }
    // http_front sets the same cap on its server; this check covers a request that reaches handle
    // another way.
    if (request.body.size() > settings_.most_body_bytes) {
        return error(413, "a replay has at most " + std::to_string(settings_.most_body_bytes) +
                              " bytes");
    }
    // A view into the request's body, not a copy; the bytes are copied when the run is filled in
    // below.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(request.body.data()),
                          request.body.size());
    velmaro::replay run;
    try {
        run = velmaro::decode_replay(bytes);
    } catch (const velmaro::replay_error& e) {
        return error(400, e.what());
    }
    new_run stored;
    stored.player = who->id;
    stored.level = run.level;
    stored.identity = identity_of(run);
    // The replay's own figure, not checked here; judge re-simulates a run to test its claim.
    stored.claimed_total = run.total;
    stored.frames = run.frames;
    stored.replay.assign(bytes.begin(), bytes.end());
    stored.submitted_at = unix_now();
    const std::int64_t id = store_.add_run(stored);
    // Called after add_run has returned, so a woken worker can find the run. The member is read
    // without a lock, so the hook belongs in place before requests are served.
    if (new_run_) {
        new_run_();
    }
    return reply(202, json{{"run", id}, {"status", pending_status}});
}

api_response api::run_status(std::int64_t id) {
    const auto state = store_.run(id);
    if (!state) {
        return error(404, "no such run");
    }
    json out{{"run", state->id},        {"status", state->status}, {"level", state->level},
             {"player", state->player}, {"total", state->total},   {"frames", state->frames}};
    if (state->status == ranked_status) {
        // The rank is left out when the store has none to give, so a client must treat it as
        // optional even for a ranked run.
        if (const auto ranked = store_.ranked_run_of(id)) {
            out["rank"] = ranked->rank;
        }
    } else if (state->status == refused_status) {
        out["reason"] = state->reason;
    }
    return reply(200, out);
}

api_response api::run_replay(std::int64_t id) {
    const auto bytes = store_.ranked_replay(id);
    if (!bytes) {
        return error(404, "no ranked run " + std::to_string(id));
    }
    return {200, "application/octet-stream", std::string(bytes->begin(), bytes->end()), {}};
}

api_response api::top(const std::string& level, const api_request& request) {
    int limit = default_page;
    if (const auto it = request.query.find("limit"); it != request.query.end()) {
        const auto n = id_of(it->second);
        // Out-of-range values are refused, not clamped: "0" and "101" give 400, as do "-5" and an
        // empty value, which id_of rejects. The range check also makes the cast to int lossless.
        if (!n || *n < 1 || *n > most_page) {
            return error(400, "limit is 1 to " + std::to_string(most_page));
        }
        limit = static_cast<int>(*n);
    }
    // Starts as an explicit array so that an empty board is sent as [] and not as null.
    json runs = json::array();
    for (const ranked_run& r : store_.top(level, limit)) {
        runs.push_back(ranked_json(r));
    }
    return reply(200, json{{"level", level}, {"runs", runs}});
}

api_response api::player_best(const std::string& level, std::int64_t id) {
    const auto who = store_.player_by_id(id);
    if (!who) {
        return error(404, "no such player");
    }
    // A known player without a run on this level gets 200 with a null best; the 404 is for unknown
    // players.
    const auto best = store_.best_of(level, id);
    return reply(200, json{{"level", level},
                           {"player", id},
                           {"name", who->name},
                           {"best", best ? ranked_json(*best) : json(nullptr)}});
}

// Origins are compared as whole strings, port included. A request from an unlisted one is still
// carried out and answered; it lacks the headers that let a browser show the reply to the page.
void api::add_cors(const api_request& request, api_response& response) const {
    if (request.origin.empty()) {
        return;
    }
    const auto& allowed = settings_.cors_origins;
    const bool any = std::find(allowed.begin(), allowed.end(), "*") != allowed.end();
    if (!any && std::find(allowed.begin(), allowed.end(), request.origin) == allowed.end()) {
        return;
    }
    response.headers.emplace_back("Access-Control-Allow-Origin", any ? "*" : request.origin);
    // The allowed origin may echo the request's, so a cache must not reuse one origin's reply for
    // another.
    response.headers.emplace_back("Vary", "Origin");
    response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
    response.headers.emplace_back("Access-Control-Max-Age", "600");
}

} // namespace server
