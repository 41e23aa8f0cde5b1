#include "content/score_proof.hpp"

#include "content/replay_world.hpp"
#include "engine/files.hpp"
#include "engine/world.hpp"
#include "game/replay/replay_codec.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace content {

namespace {

// What the re-simulation says on stderr is short; more is cut.
constexpr std::size_t most_reason_bytes = 4096;

// The replay's re-simulation in a process of its own: the game's progress and level state
// live in statics, which a second level in this process would overwrite. Its reason, or
// nullopt when it scores what the file claims.
std::optional<std::string> resimulate_apart(const std::filesystem::path& game,
                                            std::span<const std::uint8_t> replay) {
    // Checks run one at a time, on the main thread: one name per process does.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("velmaro-score-" + std::to_string(::getpid()));
    const std::filesystem::path file = base.string() + ".vrp";
    const std::filesystem::path err = base.string() + ".err";
    engine::write_file_atomically(file, replay);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // A file, not a pipe: the parent reads only after waitpid, and a child blocked on a full pipe
    // would never exit.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = game.string();
    std::string headless = "--headless";
    std::string replay_flag = "--replay";
    std::string replay_file = file.string();
    // argv takes pointers into these strings, so they must stay alive and unchanged until
    // posix_spawn returns; nullptr ends the list.
    std::vector<char*> argv{program.data(), headless.data(), replay_flag.data(), replay_file.data(),
                            nullptr};
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0) {
        ::waitpid(child, &status, 0);
    }
    // If the file can't be read, this stays empty and the general reason below is used.
    std::string said;
    try {
        const auto bytes = engine::read_file(err, most_reason_bytes);
        said.assign(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
    }
    // The error_code overloads keep a failed clean-up from throwing away the verdict.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(err, ignored);
    if (spawned != 0) {
        return "the re-simulation " + game.string() + " did not start";
    }
    // WEXITSTATUS means something only after a normal exit, so a child ended by a signal counts as
    // a failure too.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return std::nullopt;
    }
    while (!said.empty() && said.back() == '\n') {
        said.pop_back();
    }
    return said.empty() ? "its re-simulation failed" : said;
}

} // namespace

sdk::game_services_stand_in::score_check replay_score_check(std::filesystem::path game_executable) {
    return
        [game = std::move(game_executable)](
            std::int64_t score, std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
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
            return resimulate_apart(game, bytes);
        };
}

} // namespace content
