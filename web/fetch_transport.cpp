#include "web/fetch_transport.hpp"

#include <cstring>
#include <emscripten/fetch.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace web {

namespace {

// A server that has not answered by then is taken as unreachable; the client retries later.
constexpr unsigned long request_timeout_ms = 20000;
// emscripten's status for a fetch closed before it ended.
constexpr unsigned short aborted_status = 0xffff;

// Replies that came back, waiting for poll(). The requests in flight hold it weakly: a reply
// that lands after its transport is gone finds nobody, and its handler is never called.
struct inbox {
    std::vector<std::pair<velmaro::score_reply, velmaro::score_reply_handler>> arrived;
};

// One request in flight: the body and header strings fetch points at until it sends them, and
// where its reply goes.
struct in_flight {
    std::weak_ptr<inbox> to;
    velmaro::score_reply_handler on_reply;
    std::string origin;
    std::string body;
    std::vector<std::string> header_words;
    std::vector<const char*> headers;
};

void landed(emscripten_fetch_t* fetch) {
    const std::unique_ptr<in_flight> request(static_cast<in_flight*>(fetch->userData));
    velmaro::score_reply reply;
    if (fetch->status != 0 && fetch->status != aborted_status) {
        reply.status = fetch->status;
        if (fetch->data != nullptr) {
            reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
    } else {
        // The browser tells a page nothing more about a refused or failed request.
        reply.failure = "the score server " + request->origin +
                        " did not answer (or the browser refused its answer: is this page's "
                        "origin in the server's cors-origin?)";
    }
    emscripten_fetch_close(fetch);
    if (const std::shared_ptr<inbox> box = request->to.lock()) {
        box->arrived.emplace_back(std::move(reply), std::move(request->on_reply));
    }
}

class fetch_transport final : public velmaro::score_transport {
public:
    explicit fetch_transport(const velmaro::score_server_address& address)
        : origin_(address.origin()), inbox_(std::make_shared<inbox>()) {}

    void send(velmaro::score_request request, velmaro::score_reply_handler on_reply) override {
        auto flight = std::make_unique<in_flight>();
        flight->to = inbox_;
        flight->on_reply = std::move(on_reply);
        flight->origin = origin_;
        flight->body = std::move(request.body);
        if (!request.content_type.empty()) {
            flight->header_words.insert(flight->header_words.end(),
                                        {"Content-Type", request.content_type});
        }
        if (!request.bearer_token.empty()) {
            flight->header_words.insert(flight->header_words.end(),
                                        {"Authorization", "Bearer " + request.bearer_token});
        }
        for (const std::string& word : flight->header_words) {
            flight->headers.push_back(word.c_str());
        }
        flight->headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, request.method.c_str(), sizeof(attr.requestMethod) - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = request_timeout_ms;
        attr.requestHeaders = flight->headers.data();
        attr.requestData = flight->body.empty() ? nullptr : flight->body.data();
        attr.requestDataSize = flight->body.size();
        attr.onsuccess = landed;
        attr.onerror = landed;
        attr.userData = flight.release();
        emscripten_fetch(&attr, (origin_ + request.path).c_str());
    }

    void poll() override {
        std::vector<std::pair<velmaro::score_reply, velmaro::score_reply_handler>> ready;
        ready.swap(inbox_->arrived);
        for (auto& [reply, handler] : ready) {
            handler(std::move(reply));
        }
    }

private:
    std::string origin_;
    std::shared_ptr<inbox> inbox_;
};

} // namespace

velmaro::score_transport_factory fetch_transports() {
    return [](const velmaro::score_server_address& address) {
        return std::make_unique<fetch_transport>(address);
    };
}

} // namespace web
