// Lets the page's script send requests to a score server through the browser's own transport,
// as the game's online client does, so browser tests check that transport against a real
// server: its CORS, its bearer token, a replay's bytes.

#include "game/platform/score_server_address.hpp"
#include "web/fetch_transport.hpp"

#include <emscripten/emscripten.h>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace {

// One transport a server address, as the game keeps one; the page lives as long as they do.
std::map<std::string, std::unique_ptr<velmaro::score_transport>>& transports() {
    static std::map<std::string, std::unique_ptr<velmaro::score_transport>> made;
    return made;
}

nlohmann::json& replies() {
    static nlohmann::json arrived = nlohmann::json::array();
    return arrived;
}

int sent = 0;

} // namespace

// Sends method path to the server (a URL the game would take), the body read from body_file in
// the page's file system ("" for none): the request's number, or -1 when the address is not one
// the game talks to.
extern "C" EMSCRIPTEN_KEEPALIVE int velmaro_score_send(const char* server, const char* method,
                                                       const char* path, const char* content_type,
                                                       const char* token, const char* body_file) {
    const auto address = velmaro::parse_score_server(server);
    if (!std::holds_alternative<velmaro::score_server_address>(address)) {
        return -1;
    }
    auto& transport = transports()[server];
    if (!transport) {
        transport = web::fetch_transports()(std::get<velmaro::score_server_address>(address));
    }
    velmaro::score_request request{.method = method,
                                   .path = path,
                                   .body = {},
                                   .content_type = content_type,
                                   .bearer_token = token};
    if (body_file[0] != '\0') {
        std::ifstream in(body_file, std::ios::binary);
        request.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const int number = sent++;
    transport->send(std::move(request), [number](velmaro::score_reply reply) {
        replies().push_back({{"request", number},
                             {"status", reply.status},
                             {"body", reply.body},
                             {"failure", reply.failure}});
    });
    return number;
}

// The replies handed over so far (each transport polled now, on the page's thread as the game's
// frame would), as a JSON array of {"request","status","body","failure"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmaro_score_replies() {
    for (auto& [server, transport] : transports()) {
        transport->poll();
    }
    static std::string answer;
    answer = replies().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}
