/*
 * Lets leaderboard tests run without a real service. One object is both the client and its games
 * part, so a single call list keeps the order across the two. A test sets the reply first, acts,
 * then reads what was recorded. Signing in is only recorded: its outcome reaches the listeners
 * when the test raises the event.
 */
#pragma once

#include "game/platform/game_services.hpp"

#include <string>
#include <vector>

namespace leaderboard_test {

// Scripted game services: records every call as "operation(args)" and answers with `reply`.
// Installed as the shared client while it lives.
class fake_game_services : public velmaro::game_services_client, public velmaro::games_client {
public:
    fake_game_services() { install(this); }
    ~fake_game_services() override { install(nullptr); }
    // The installed pointer is this object's address, and the destructor of a copy would uninstall
    // the original.
    fake_game_services(const fake_game_services&) = delete;
    fake_game_services& operator=(const fake_game_services&) = delete;

    std::vector<std::string> calls;
    velmaro::service_reply reply = velmaro::service_reply::done;

    void subscribe_events(velmaro::game_services_listener listener) override {
        calls.push_back("subscribe_events");
        listeners_.push_back(std::move(listener));
    }
    void sign_in() override { calls.push_back("sign_in"); }
    velmaro::games_client& games() override { return *this; }

    velmaro::service_reply show_leaderboard(const std::string& id) override {
        calls.push_back("show_leaderboard(" + id + ")");
        return reply;
    }
    velmaro::service_reply submit_leaderboard_score(const std::string& id, std::int64_t score,
                                                    std::span<const std::uint8_t>) override {
        calls.push_back("submit_leaderboard_score(" + id + "," + std::to_string(score) + ")");
        // Recorded whatever the reply is, so refused scores appear here too.
        submitted.push_back(score);
        return reply;
    }

    void raise(const std::string& name, const std::string& data) {
        // Loops over a copy, so a listener that subscribes another one during the event cannot
        // invalidate the iteration.
        for (const auto& l : std::vector(listeners_)) {
            l(name, data);
        }
    }

    std::vector<std::int64_t> submitted;

private:
    std::vector<velmaro::game_services_listener> listeners_;
};

} // namespace leaderboard_test
