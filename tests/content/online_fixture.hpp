#pragma once

#include "engine/world.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "testbed/fake_score_server.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The game's online client on a score server in memory, answered by the test's hand.
namespace content::test {

struct online_fixture {
    // Puts the client into w, with ONLINE SCORES on or off.
    void install(engine::world& w, bool on = true) {
        if (on) {
            w.preferences().set_int(velmaro::online_enabled_key, 1);
        }
        client = &velmaro::create_online_scores(w, server.factory());
    }
    // Registers the player on the server in memory; frame runs the frame the answer comes in.
    template <class Frame> void register_as(const std::string& name, int id, Frame frame) {
        std::string error = "unanswered";
        client->register_player(name, [&](const std::string& e) { error = e; });
        reply(201,
              nlohmann::json{{"id", id}, {"name", name}, {"token", std::string(64, 'a')}}.dump());
        frame();
        ASSERT_EQ(error, "");
    }
    // The path of the request the next reply answers.
    std::string next_path() const {
        const auto& sent = server.requests();
        return server.waiting() == 0 ? "(none waiting)" : sent[sent.size() - server.waiting()].path;
    }
    void reply(int status, const std::string& body) { server.reply_next({status, body, ""}); }
    void reply_board(const std::vector<velmaro::leaderboard_row>& rows) {
        nlohmann::json runs = nlohmann::json::array();
        for (const auto& r : rows) {
            runs.push_back({{"rank", r.rank},
                            {"run", std::stoll(r.run_id)},
                            {"player", r.rank},
                            {"name", r.name},
                            {"total", r.total},
                            {"frames", r.frames}});
        }
        reply(200, nlohmann::json{{"runs", runs}}.dump());
    }
    void reply_bytes(const std::vector<std::uint8_t>& bytes) {
        reply(200, std::string(bytes.begin(), bytes.end()));
    }
    // Nothing answered: no connection.
    void reply_unreachable(const std::string& why) { server.reply_next({0, "", why}); }

    testbed::fake_score_server server;
    velmaro::online_scores* client = nullptr;
};

} // namespace content::test
