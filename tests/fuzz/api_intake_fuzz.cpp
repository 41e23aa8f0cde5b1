// Feeds arbitrary requests to the score server's API over a store in memory: the first byte
// picks the route, the second what the request carries, the rest is its body (a player's JSON,
// a replay) or the tail of its path. The API must answer every one, with a status and, when it
// says JSON, a JSON body; it never throws.

#include "server/api.hpp"
#include "server/tokens.hpp"

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Enough of a store to follow the API's paths: players and runs in maps, emptied now and then
// so a long run stays small and quick.
class memory_store final : public server::score_store {
public:
    static constexpr std::size_t most_kept = 1000;

    std::optional<std::int64_t> add_player(const std::string& name, const std::string& key,
                                           const std::string& hash) override {
        if (players_.size() > most_kept) {
            // The first player, whose token the inputs may carry, stays.
            std::erase_if(players_, [](const auto& p) { return p.first != 1; });
            std::erase_if(keys_, [](const auto& p) { return p.first != 1; });
        }
        for (const auto& [id, p] : players_) {
            if (p.token_hash == hash || keys_[id] == key) {
                return std::nullopt;
            }
        }
        const std::int64_t id = next_player_++;
        players_[id] = {id, name, hash};
        keys_[id] = key;
        return id;
    }
    std::optional<server::player> player_by_token(const std::string& hash) override {
        for (const auto& [id, p] : players_) {
            if (p.token_hash == hash) {
                return p;
            }
        }
        return std::nullopt;
    }
    std::optional<server::player> player_by_id(std::int64_t id) override {
        const auto it = players_.find(id);
        return it == players_.end() ? std::nullopt : std::optional(it->second);
    }
    std::int64_t add_run(const server::new_run& run) override {
        if (runs_.size() > most_kept) {
            runs_.clear();
        }
        const std::int64_t id = next_run_++;
        runs_[id] = {id, run.player,        run.level, server::pending_status,
                     "", run.claimed_total, run.frames};
        return id;
    }
    std::optional<server::run_state> run(std::int64_t id) override {
        const auto it = runs_.find(id);
        return it == runs_.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::vector<std::uint8_t>> ranked_replay(std::int64_t) override {
        return std::nullopt;
    }
    std::vector<server::ranked_run> top(const std::string&, int) override { return {}; }
    std::optional<server::ranked_run> ranked_run_of(std::int64_t) override { return std::nullopt; }
    std::optional<server::ranked_run> best_of(const std::string&, std::int64_t) override {
        return std::nullopt;
    }
    std::optional<server::claimed_run> claim(std::int64_t, std::int64_t) override {
        return std::nullopt;
    }
    bool settle(std::int64_t, const server::verdict&, std::int64_t) override { return false; }
    std::int64_t pending_count() override { return static_cast<std::int64_t>(runs_.size()); }

private:
    std::map<std::int64_t, server::player> players_;
    std::map<std::int64_t, std::string> keys_;
    std::map<std::int64_t, server::run_state> runs_;
    std::int64_t next_player_ = 1;
    std::int64_t next_run_ = 1;
};

struct route {
    const char* method;
    const char* path;
};

constexpr route routes[] = {
    {"POST", "/v1/players"},   {"POST", "/v1/runs"},  {"GET", "/v1/runs/"},
    {"GET", "/v1/levels/"},    {"GET", "/v1/health"}, {"OPTIONS", "/v1/runs"},
    {"DELETE", "/v1/players"}, {"GET", "/"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static memory_store store;
    static server::api api = [] {
        server::api_settings s;
        s.address_rate = s.address_burst = s.run_rate = s.run_burst = 1e9;
        s.register_rate = s.register_burst = 1e9;
        return server::api(store, s);
    }();
    static const std::string token = [] {
        const server::issued_token t = server::issue_token();
        store.add_player("fuzzer", "fuzzer", t.hash);
        return t.token;
    }();
    if (size < 2) {
        return 0;
    }
    const route& r = routes[data[0] % std::size(routes)];
    const std::uint8_t carries = data[1];
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    server::api_request request;
    request.method = r.method;
    request.path = r.path;
    request.remote_address = "127.0.0.1";
    if ((carries & 1) != 0) {
        request.path += rest;
    } else {
        request.body = rest;
    }
    if ((carries & 2) != 0) {
        request.authorization = "Bearer " + token;
    } else if ((carries & 4) != 0) {
        request.authorization = "Bearer " + rest;
    }
    if ((carries & 8) != 0) {
        request.query["limit"] = rest.substr(0, 4);
    }
    if ((carries & 16) != 0) {
        request.origin = "http://127.0.0.1:8080";
    }
    const server::api_response response = api.handle(request);
    if (response.status < 100 || response.status > 599) {
        std::abort();
    }
    if (response.content_type == "application/json" &&
        nlohmann::json::parse(response.body, nullptr, false).is_discarded()) {
        std::abort();
    }
    return 0;
}
