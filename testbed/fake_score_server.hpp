#pragma once

#include "game/platform/score_transport.hpp"

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace testbed {

// A score server in memory for tests: it records every request its transports send and
// answers them by the test's hand (reply_next) or by a function (answer). Replies reach their
// handlers at the transport's next poll, as a real transport's do.
class fake_score_server {
public:
    using answering = std::function<velmaro::score_reply(const velmaro::score_request&)>;

    // From now on each waiting request is answered by this at the next poll.
    void answer_with(answering answer) { state_->answer = std::move(answer); }

    const std::vector<velmaro::score_request>& requests() const { return state_->requests; }
    // The addresses transports were made for, in order.
    const std::vector<velmaro::score_server_address>& made_for() const { return state_->made_for; }
    std::size_t waiting() const { return state_->waiting.size(); }

    // Answers the oldest request still waiting; its handler runs at the next poll.
    void reply_next(velmaro::score_reply reply) {
        auto pending = std::move(state_->waiting.front());
        state_->waiting.pop_front();
        state_->ready.emplace_back(std::move(pending.second), std::move(reply));
    }

    velmaro::score_transport_factory factory() {
        return [state = state_](const velmaro::score_server_address& address) {
            state->made_for.push_back(address);
            return std::make_unique<transport>(state);
        };
    }

private:
    using handler = velmaro::score_reply_handler;
    struct shared {
        std::vector<velmaro::score_request> requests;
        std::vector<velmaro::score_server_address> made_for;
        std::deque<std::pair<velmaro::score_request, handler>> waiting;
        std::deque<std::pair<handler, velmaro::score_reply>> ready;
        answering answer;
    };

    class transport : public velmaro::score_transport {
    public:
        explicit transport(std::shared_ptr<shared> state) : state_(std::move(state)) {}
        void send(velmaro::score_request request, handler on_reply) override {
            state_->requests.push_back(request);
            state_->waiting.emplace_back(std::move(request), std::move(on_reply));
        }
        void poll() override {
            if (state_->answer) {
                while (!state_->waiting.empty()) {
                    auto pending = std::move(state_->waiting.front());
                    state_->waiting.pop_front();
                    state_->ready.emplace_back(std::move(pending.second),
                                               state_->answer(pending.first));
                }
            }
            auto ready = std::move(state_->ready);
            state_->ready.clear();
            for (auto& [on_reply, reply] : ready) {
                on_reply(std::move(reply));
            }
        }

    private:
        std::shared_ptr<shared> state_;
    };

    std::shared_ptr<shared> state_ = std::make_shared<shared>();
};

} // namespace testbed
