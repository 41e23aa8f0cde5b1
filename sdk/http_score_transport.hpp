#pragma once

#include "game/platform/score_transport.hpp"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace httplib {
class Client;
}

namespace sdk {

// The desktop's score transport: cpp-httplib's client on a thread of its own, one request at a
// time in the order sent; the replies wait for poll() on the game's thread. Redirects are not
// followed (a token must not travel to another host) and a reply body is cut off past the
// largest the game takes.
class http_score_transport : public velmaro::score_transport {
public:
    explicit http_score_transport(const velmaro::score_server_address& server);
    ~http_score_transport() override;
    http_score_transport(const http_score_transport&) = delete;
    http_score_transport& operator=(const http_score_transport&) = delete;

    void send(velmaro::score_request request, velmaro::score_reply_handler on_reply) override;
    void poll() override;

private:
    struct job {
        velmaro::score_request request;
        velmaro::score_reply_handler on_reply;
    };
    struct done {
        velmaro::score_reply reply;
        velmaro::score_reply_handler on_reply;
    };

    void work();
    velmaro::score_reply perform(const velmaro::score_request& request);

    std::unique_ptr<httplib::Client> client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<job> jobs_;
    std::vector<done> done_;
    bool stopping_ = false;
    std::thread worker_;
};

// The factory the desktop game makes its transports with.
velmaro::score_transport_factory http_score_transports();

} // namespace sdk
