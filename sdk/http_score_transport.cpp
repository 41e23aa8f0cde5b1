/*
 * Sends score requests over HTTP from a worker thread, so the game's thread doesn't wait for the
 * network. A request goes from send through the job queue to the worker, and its reply waits in a
 * second list until poll runs the handler on the caller's thread. One mutex guards both queues and
 * the stop flag. Destruction drops queued jobs and undelivered replies without calling their
 * handlers.
 */
#include "sdk/http_score_transport.hpp"

#include "game/replay/replay_codec.hpp"

#include <httplib.h>

namespace sdk {

namespace {

constexpr time_t connect_seconds = 5;
constexpr time_t read_seconds = 15;
constexpr time_t write_seconds = 15;
// Above the largest replay file: nothing the server sends is longer.
constexpr std::size_t most_reply_bytes = velmaro::most_replay_file_bytes + 4096;

} // namespace

http_score_transport::http_score_transport(const velmaro::score_server_address& server)
    : client_(std::make_unique<httplib::Client>(server.origin())) {
    client_->set_connection_timeout(connect_seconds);
    client_->set_read_timeout(read_seconds);
    client_->set_write_timeout(write_seconds);
    client_->set_follow_location(false);
    client_->enable_server_certificate_verification(true);
    // Started last, since the worker uses the client and its settings from its first job on.
    worker_ = std::thread([this] { work(); });
}

http_score_transport::~http_score_transport() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker can't test the flag, miss the wake-up and then sleep
        // forever, which would hang the join.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    client_->stop(); // ends a request in flight at once
    worker_.join();
}

void http_score_transport::send(velmaro::score_request request,
                                velmaro::score_reply_handler on_reply) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(request), std::move(on_reply)});
    }
    wake_.notify_one();
}

void http_score_transport::poll() {
    std::vector<done> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole list lets handlers run without the lock, so one may call send, which
        // locks the same mutex. Replies that finish meanwhile wait for the next poll.
        ready.swap(done_);
    }
    for (done& d : ready) {
        d.on_reply(std::move(d.reply));
    }
}

void http_score_transport::work() {
    while (true) {
        job next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            next = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so send and poll don't block for the length of a request.
        velmaro::score_reply reply = perform(next.request);
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        done_.push_back({std::move(reply), std::move(next.on_reply)});
    }
}

velmaro::score_reply http_score_transport::perform(const velmaro::score_request& request) {
    httplib::Request req;
    req.method = request.method;
    req.path = request.path;
    if (!request.bearer_token.empty()) {
        req.headers.emplace("Authorization", "Bearer " + request.bearer_token);
    }
    // A POST without a body still gets a content type; another method gets one only with a body.
    if (!request.body.empty() || request.method == "POST") {
        req.body = request.body;
        req.headers.emplace("Content-Type", request.content_type.empty()
                                                ? "application/octet-stream"
                                                : request.content_type);
    }
    std::string body;
    bool too_long = false;
    req.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        // Tested before appending, so the buffer never exceeds the limit; a reply of exactly that
        // size still passes. Returning false makes the client abort the transfer.
        if (body.size() + length > most_reply_bytes) {
            too_long = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    velmaro::score_reply out;
    const httplib::Result result = client_->send(req);
    // Must come before the result test: the abort also makes the result an error, whose general
    // text would hide the real reason.
    if (too_long) {
        out.failure = "the reply is longer than " + std::to_string(most_reply_bytes) + " bytes";
        return out;
    }
    if (!result) {
        out.failure = httplib::to_string(result.error());
        return out;
    }
    out.status = result->status;
    out.body = std::move(body);
    return out;
}

velmaro::score_transport_factory http_score_transports() {
    return [](const velmaro::score_server_address& server) {
        return std::make_unique<http_score_transport>(server);
    };
}

} // namespace sdk
