/*
 * Runs the game as a child process with the replay on its standard input, and turns the way it
 * ended into an outcome and a reason. The checks go in order: not started, out of time, ended by a
 * signal, and only then the exit status, which means something only if the child ended by itself.
 * The JSON result line fills in the fields but does not choose the outcome, except that a status
 * of 0 without a result counts as failed.
 */
#include "server/resimulation.hpp"

#include "engine/child_process.hpp"

#include <csignal>
#include <nlohmann/json.hpp>
#include <string_view>

namespace server {

namespace {

// What the game says on stderr is a line or two; more is cut.
constexpr std::size_t most_reason_bytes = 4096;
// The result is the last line; one longer than this is no result line.
constexpr std::size_t most_output_bytes = 4096;
// Together with 0, these are the exit statuses that say something about the run; any other counts
// as a failed re-simulation.
constexpr int exit_not_reproduced = 1;
constexpr int exit_refused = 2;

// The line ends go from the back and the prefix from the very front only, so a message of several
// lines keeps its later ones as they are.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    // The game prefixes its messages with its name.
    constexpr std::string_view prefix = "velmaro: ";
    if (text.starts_with(prefix)) {
        text.erase(0, prefix.size());
    }
    return text;
}

// The last complete line of what it printed.
std::string last_line(std::string_view output) {
    // For "a\nb\nc" this gives "b", as c has no line end and may be cut short. Output with no line
    // end at all gives an empty string.
    const auto end = output.rfind('\n');
    if (end == std::string_view::npos) {
        return "";
    }
    const std::string_view complete = output.substr(0, end);
    const auto start = complete.rfind('\n');
    return std::string(start == std::string_view::npos ? complete : complete.substr(start + 1));
}

// A line that does not parse, or that is another event, leaves r untouched; the empty status then
// tells resimulate that there was no result.
void read_result_line(const std::string& line, resimulation& r) {
    try {
        const auto json = nlohmann::json::parse(line);
        if (json.value("event", "") != "result") {
            return;
        }
        r.status = json.value("status", "");
        r.total = json.value("total", std::int64_t{0});
        r.claimed = json.value("claimed", std::int64_t{0});
        r.objective = json.value("objective", "");
    } catch (const nlohmann::json::exception&) {
    }
}

} // namespace

resimulation resimulate(const std::filesystem::path& game, std::span<const std::uint8_t> replay,
                        const resimulation_limits& limits) {
    resimulation r;
    const engine::child_result end =
        engine::run_child({.program = game,
                           .arguments = {"--headless", "--replay", "/dev/stdin", "--events"},
                           .input = replay,
                           .time_limit = limits.wall,
                           .most_error_bytes = most_reason_bytes,
                           .most_output_bytes = most_output_bytes,
                           .limits = {.cpu = limits.cpu, .memory_bytes = limits.memory_bytes}});
    if (!end.started) {
        r.result = resimulation::outcome::not_started;
        r.reason = "the game " + game.string() + " did not start (" + end.failure + ")";
        return r;
    }
    if (end.timed_out) {
        r.result = resimulation::outcome::failed;
        r.reason = "its re-simulation took more than " + std::to_string(limits.wall.count()) + " s";
        return r;
    }
    if (end.signal) {
        const int sig = *end.signal;
        r.result = resimulation::outcome::failed;
        r.reason = sig == SIGXCPU || sig == SIGKILL
                       ? "its re-simulation took more than " + std::to_string(limits.cpu.count()) +
                             " s of CPU time"
                       : "its re-simulation crashed (signal " + std::to_string(sig) + ")";
        return r;
    }
    read_result_line(last_line(end.output), r);
    const std::string said = trimmed(end.error_output);
    // A child without an exit status gets -1, which matches none of the known ones and ends in the
    // last branch as failed.
    const int code = end.exit_code.value_or(-1);
    if (code == 0 && r.status.empty()) {
        r.result = resimulation::outcome::failed;
        r.reason = "its re-simulation printed no result";
    } else if (code == 0) {
        r.result = resimulation::outcome::reproduced;
    } else if (code == exit_not_reproduced) {
        r.result = resimulation::outcome::not_reproduced;
        // What the game said itself is preferred; the fixed sentence makes sure the reason is not
        // empty.
        r.reason = said.empty() ? "its re-simulation scores another total" : said;
    } else if (code == exit_refused) {
        r.result = resimulation::outcome::refused;
        r.reason = said.empty() ? "the game refused to re-simulate it" : said;
    } else {
        r.result = resimulation::outcome::failed;
        r.reason = "its re-simulation ended with status " + std::to_string(code) +
                   (said.empty() ? "" : ": " + said);
    }
    return r;
}

} // namespace server
