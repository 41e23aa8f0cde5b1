#pragma once

#include "server/api.hpp"

#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

struct http_settings {
    std::string host = "127.0.0.1";
    int port = 8787; // 0 for any free one
    int threads = 32;
    // A connection that sends nothing for this long is dropped: a slow body holds a thread no
    // longer than that between its bytes.
    int read_timeout_seconds = 5;
};

// The API over HTTP/1.1 (cpp-httplib): every method and path goes to the API, which answers
// in JSON; what is not HTTP gets a JSON error too.
class http_front {
public:
    http_front(api& handler, http_settings settings);
    ~http_front();
    http_front(const http_front&) = delete;
    http_front& operator=(const http_front&) = delete;

    // Binds the address; the port it got (the one asked for, or a free one). Throws when it
    // cannot bind.
    int bind();
    // Serves until stop(); call after bind.
    void serve();
    void stop();

private:
    api& api_;
    http_settings settings_;
    std::unique_ptr<httplib::Server> server_;
    int listening_ = -1;
};

} // namespace server
