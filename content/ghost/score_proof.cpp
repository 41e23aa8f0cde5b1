#include "content/ghost/score_proof.hpp"

#include "content/ghost/replay_world.hpp"
#include "engine/child_process.hpp"
#include "engine/world.hpp"
#include "game/replay/replay_codec.hpp"

#include <string>
#include <vector>

namespace content {

namespace {

// What the re-simulation says on stderr is short; more is cut.
constexpr std::size_t most_reason_bytes = 4096;

// The replay's re-simulation in a process of its own: the game's progress and level state
// live in statics, which a second level in this process would overwrite. The replay reaches
// it as its standard input, a file without a name, so nothing in a shared folder can be
// planted in its way or left behind. Its reason, or nullopt when it scores what the file
// claims.
std::optional<std::string> resimulate_apart(const std::filesystem::path& game,
                                            std::span<const std::uint8_t> replay,
                                            std::chrono::milliseconds time_limit) {
    const engine::child_result r =
        engine::run_child({.program = game,
                           .arguments = {"--headless", "--replay", "/dev/stdin"},
                           .input = replay,
                           .time_limit = time_limit,
                           .most_error_bytes = most_reason_bytes});
    if (!r.started) {
        return "the re-simulation " + game.string() + " did not start (" + r.failure + ")";
    }
    if (r.timed_out) {
        return "its re-simulation took more than " +
               std::to_string(std::chrono::duration<double>(time_limit).count()) + " s";
    }
    if (r.exit_code == 0) {
        return std::nullopt;
    }
    std::string said = r.error_output;
    while (!said.empty() && said.back() == '\n') {
        said.pop_back();
    }
    return said.empty() ? "its re-simulation failed" : said;
}

} // namespace

sdk::game_services_stand_in::score_check replay_score_check(std::filesystem::path game_executable,
                                                            std::chrono::milliseconds time_limit) {
    return [game = std::move(game_executable),
            time_limit](std::int64_t score,
                        std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
        if (bytes.empty()) {
            return "it carries no replay";
        }
        velmaro::replay run;
        try {
            run = velmaro::decode_replay(bytes);
        } catch (const velmaro::replay_error& e) {
            return e.what();
        }
        if (run.driven_by_program()) {
            return std::string("a driver program drove its run, not a player");
        }
        if (run.total != score) {
            return "its replay's total is " + std::to_string(run.total);
        }
        if (const auto why = replay_mismatch(run)) {
            return *why;
        }
        return resimulate_apart(game, bytes, time_limit);
    };
}

} // namespace content
