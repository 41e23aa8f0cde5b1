#pragma once

#include "server/rate_limiter.hpp"
#include "server/store.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace server {

// A request as the API sees it, whatever carried it.
struct api_request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::string authorization;
    std::string origin;
    std::string body;
    std::string remote_address;
};

struct api_response {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct api_settings {
    // The replay format's own limit unless set lower.
    std::size_t most_body_bytes = 0;
    // Origins a browser may call from ("*" for any); CORS headers go to those alone.
    std::vector<std::string> cors_origins{"http://127.0.0.1:8080", "http://localhost:8080"};
    // Requests a second (and at once) from one address, runs from one player, registrations
    // from one address.
    double address_rate = 20;
    double address_burst = 60;
    double run_rate = 1;
    double run_burst = 10;
    double register_rate = 0.2;
    double register_burst = 5;
};

inline constexpr int most_page = 100;
inline constexpr int default_page = 10;

// The v1 API over a store: routing, checks, limits and JSON. Safe to call from many threads.
class api {
public:
    api(score_store& store, api_settings settings);

    api_response handle(const api_request& request);
    // Called after a run is stored, so a worker can look at once.
    void on_new_run(std::function<void()> f) { new_run_ = std::move(f); }

    std::size_t most_body_bytes() const { return settings_.most_body_bytes; }

private:
    api_response route(const api_request& request, const std::vector<std::string>& parts);
    api_response register_player(const api_request& request);
    api_response submit_run(const api_request& request);
    api_response run_status(std::int64_t id);
    api_response run_replay(std::int64_t id);
    api_response top(const std::string& level, const api_request& request);
    api_response player_best(const std::string& level, std::int64_t player);
    void add_cors(const api_request& request, api_response& response) const;

    score_store& store_;
    api_settings settings_;
    rate_limiter by_address_;
    rate_limiter by_token_;
    rate_limiter registrations_;
    std::function<void()> new_run_;
};

} // namespace server
