#include "server/http_front.hpp"

#include <cerrno>
#include <cstring>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <sys/socket.h>

namespace server {

namespace {

constexpr int connection_queue = 1024;
constexpr std::size_t most_requests_per_connection = 100;

} // namespace

http_front::http_front(api& handler, http_settings settings)
    : api_(handler), settings_(std::move(settings)), server_(std::make_unique<httplib::Server>()) {
    const int threads = settings_.threads;
    server_->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    server_->set_payload_max_length(api_.most_body_bytes());
    server_->set_read_timeout(settings_.read_timeout_seconds, 0);
    server_->set_write_timeout(settings_.read_timeout_seconds, 0);
    server_->set_keep_alive_timeout(settings_.read_timeout_seconds);
    server_->set_keep_alive_max_count(most_requests_per_connection);
    // cpp-httplib's default is SO_REUSEPORT, with which a second server on a taken port binds
    // beside the first and takes half its connections. SO_REUSEADDR alone lets a restart bind
    // past connections still closing, and a port in use is refused.
    server_->set_socket_options([this](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening_ = sock;
    });
    // cpp-httplib reads a body only for a route's handler: every path of every method is one.
    const auto to_api = [this](const httplib::Request& req, httplib::Response& res) {
        api_request request;
        request.method = req.method;
        request.path = req.path;
        for (const auto& [key, value] : req.params) {
            request.query.emplace(key, value);
        }
        request.authorization = req.get_header_value("Authorization");
        request.origin = req.get_header_value("Origin");
        request.body = req.body;
        request.remote_address = req.remote_addr;
        const api_response response = api_.handle(request);
        res.status = response.status;
        for (const auto& [key, value] : response.headers) {
            res.set_header(key, value);
        }
        if (!response.content_type.empty()) {
            res.set_content(response.body, response.content_type.c_str());
        }
    };
    constexpr const char* any_path = ".*";
    server_->Get(any_path, to_api);
    server_->Post(any_path, to_api);
    server_->Put(any_path, to_api);
    server_->Patch(any_path, to_api);
    server_->Delete(any_path, to_api);
    server_->Options(any_path, to_api);
    // What cpp-httplib refuses itself (malformed requests, bodies past the limit) still gets a
    // JSON answer.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const std::string what = res.status == 413 ? "the body is too large"
                                     : res.status == 404
                                         ? "no such route"
                                         : "the request is not one this server reads";
            res.set_content(nlohmann::json{{"error", what}}.dump(), "application/json");
        }
    });
}

http_front::~http_front() = default;

int http_front::bind() {
    int port = 0;
    errno = 0;
    if (settings_.port == 0) {
        port = server_->bind_to_any_port(settings_.host);
    } else if (server_->bind_to_port(settings_.host, settings_.port)) {
        port = settings_.port;
    }
    if (port > 0) {
        // cpp-httplib queues 5 connections; a burst of clients gets more before it is turned
        // away. Listening again on the socket only changes its queue.
        ::listen(listening_, connection_queue);
        return port;
    }
    // cpp-httplib reports only that it failed; the bind's errno is still there.
    const int why = errno;
    throw std::runtime_error("cannot listen on " + settings_.host + ":" +
                             std::to_string(settings_.port) +
                             (why != 0 ? std::string(": ") + std::strerror(why) : std::string()));
}

void http_front::serve() {
    server_->listen_after_bind();
}

void http_front::stop() {
    server_->stop();
}

} // namespace server
