#pragma once

#include "game/platform/score_transport.hpp"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testbed {

// A score server in memory for tests: it records every request its transports send and
// answers them by the test's hand (reply_next) or by a function (answer_with). A reply reaches
// its handler at the next poll of the transport that sent the request, as a real transport's
// does; requests of a transport that died are never answered.
class fake_score_server {
public:
    using answering = std::function<velmaro::score_reply(const velmaro::score_request&)>;

    // From now on each waiting request is answered by this at the next poll.
    void answer_with(answering answer) { state_->answer = std::move(answer); }

    const std::vector<velmaro::score_request>& requests() const { return state_->requests; }
    // The addresses transports were made for, in order.
    const std::vector<velmaro::score_server_address>& made_for() const { return state_->made_for; }
    std::size_t waiting() const {
        return static_cast<std::size_t>(std::count_if(state_->calls.begin(), state_->calls.end(),
                                                      [](const call& c) { return !c.reply; }));
    }

    // Answers the oldest request still waiting; its handler runs at the next poll.
    void reply_next(velmaro::score_reply reply) {
        for (call& c : state_->calls) {
            if (!c.reply) {
                c.reply = std::move(reply);
                return;
            }
        }
    }

    velmaro::score_transport_factory factory() {
        return [state = state_](const velmaro::score_server_address& address) {
            state->made_for.push_back(address);
            return std::make_unique<transport>(state);
        };
    }

private:
    class transport;
    struct call {
        const transport* from;
        velmaro::score_request request;
        velmaro::score_reply_handler on_reply;
        std::optional<velmaro::score_reply> reply;
    };
    struct shared {
        std::vector<velmaro::score_request> requests;
        std::vector<velmaro::score_server_address> made_for;
        std::deque<call> calls;
        answering answer;
    };

    class transport : public velmaro::score_transport {
    public:
        explicit transport(std::shared_ptr<shared> state) : state_(std::move(state)) {}
        ~transport() override {
            std::erase_if(state_->calls, [this](const call& c) { return c.from == this; });
        }
        transport(const transport&) = delete;
        transport& operator=(const transport&) = delete;

        void send(velmaro::score_request request, velmaro::score_reply_handler on_reply) override {
            state_->requests.push_back(request);
            state_->calls.push_back({this, std::move(request), std::move(on_reply), std::nullopt});
        }
        void poll() override {
            std::vector<call> ready;
            for (auto it = state_->calls.begin(); it != state_->calls.end();) {
                if (it->from == this && !it->reply && state_->answer) {
                    it->reply = state_->answer(it->request);
                }
                if (it->from == this && it->reply) {
                    ready.push_back(std::move(*it));
                    it = state_->calls.erase(it);
                } else {
                    ++it;
                }
            }
            for (call& c : ready) {
                c.on_reply(std::move(*c.reply));
            }
        }

    private:
        std::shared_ptr<shared> state_;
    };

    std::shared_ptr<shared> state_ = std::make_shared<shared>();
};

} // namespace testbed
