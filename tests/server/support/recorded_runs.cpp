/*
 * Produces replay files for the tests by running the real game as a child process and reading back
 * what it saved. Each recording is made on first request and kept in memory as bytes, and edited
 * variants are derived from the player's bytes without playing again. Both recordings have their
 * own data folder, so their equally named replay files do not collide.
 */
#include "server/support/recorded_runs.hpp"

#include "game/replay/replay_codec.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace server_test {

namespace {

namespace fs = std::filesystem;

// One folder for the suite's recordings, removed when the suite's process ends.
const fs::path& recordings() {
    static const fs::path dir = [] {
        const fs::path d =
            fs::temp_directory_path() / ("velmaro-recordings-" + std::to_string(::getpid()));
        // Process ids get reused, so an earlier process may have left a folder of this name
        // behind.
        fs::remove_all(d);
        fs::create_directories(d);
        std::atexit([] { fs::remove_all(recordings()); });
        return d;
    }();
    return dir;
}

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("no recorded run at " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void run_or_throw(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("recording failed: " + command);
    }
}

} // namespace

fs::path game_executable() {
    return fs::path(VELMARO_BINARY_DIR) / "app" / "velmaro";
}
fs::path scores_executable() {
    return fs::path(VELMARO_BINARY_DIR) / "server" / "velmaro-scores";
}

const std::vector<std::uint8_t>& player_run() {
    // The static makes this run once, even with several threads calling. If recording throws,
    // nothing is kept and the next call tries again.
    static const std::vector<std::uint8_t> bytes = [] {
        const fs::path data = recordings() / "player";
        run_or_throw("python3 " + std::string(VELMARO_TEST_FIXTURES) + "/server/record_level0.py " +
                     game_executable().string() + " " + data.string());
        return read_bytes(data / "replays" / "Level0-best.vrp");
    }();
    return bytes;
}

const std::vector<std::uint8_t>& autopilot_run() {
    static const std::vector<std::uint8_t> bytes = [] {
        const fs::path data = recordings() / "autopilot";
        const fs::path script = recordings() / "autopilot.txt";
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the game starts.
        std::ofstream(script) << "wait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 6000\n"
                                 "quit\n";
        run_or_throw(game_executable().string() + " --headless --scene Level0 --autopilot " +
                     "--data-dir " + data.string() + " --script " + script.string() +
                     " >/dev/null 2>&1");
        return read_bytes(data / "replays" / "Level0-best.vrp");
    }();
    return bytes;
}

std::vector<std::uint8_t> edited_run(const std::function<void(velmaro::replay&)>& edit) {
    // Decodes a fresh copy each time, so an edit leaves the cached recording and other variants
    // untouched.
    velmaro::replay r = velmaro::decode_replay(player_run());
    edit(r);
    return velmaro::encode_replay(r);
}

} // namespace server_test
