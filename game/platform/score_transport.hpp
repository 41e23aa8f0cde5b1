#pragma once

#include "game/platform/score_server_address.hpp"

#include <functional>
#include <memory>
#include <string>

namespace velmaro {

// One HTTP request to the score server the transport was made for.
struct score_request {
    std::string method = "GET";
    // From the server's root, with its query: "/v1/levels/Level0/top?limit=10".
    std::string path;
    std::string body;
    // Of the body; empty when there is none.
    std::string content_type;
    // Sent as "Authorization: Bearer ..." when not empty. A secret: never logged.
    std::string bearer_token;
};

// What came back: the HTTP status and body, or status 0 and why nothing came (no connection, a
// timeout, a refused address).
struct score_reply {
    int status = 0;
    std::string body;
    std::string failure;

    bool answered() const { return status != 0; }
};

using score_reply_handler = std::function<void(score_reply)>;

// HTTP to the score server, never blocking the caller: send() queues a request and returns at
// once; the replies come back through poll(), which the game calls once a frame on its own
// thread, so handlers run there and nowhere else. Handlers of requests still in flight when the
// transport dies are never called.
class score_transport {
public:
    virtual ~score_transport() = default;

    virtual void send(score_request request, score_reply_handler on_reply) = 0;
    virtual void poll() = 0;
};

// Makes the transport for a server address (already validated): the desktop's in sdk/, the
// browser's in web/, a fake in the tests.
using score_transport_factory =
    std::function<std::unique_ptr<score_transport>(const score_server_address&)>;

} // namespace velmaro
