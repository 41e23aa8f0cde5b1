/*
 * Turns the command line and an optional config file into one server_options. Values that need
 * converting or splitting are bound to locals, which start from the defaults and are copied into
 * the result after parsing. Checks that involve several options also come after the parse, and so
 * do defaults that depend on other options. Bad arguments end the process here, so a caller that
 * gets a result back can go on with it.
 */
#include "server/server_options.hpp"

#include "server/run_rules.hpp"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

namespace server {

namespace {

constexpr int exit_bad_arguments = 2;
constexpr int default_sqlite_workers = 4;
constexpr std::size_t megabyte = std::size_t{1} << 20;

// Splits at the last colon, so the host may hold colons itself: "[::1]:8080" gives "[::1]" and
// 8080. http is written only after both parts have passed.
void split_listen(const std::string& listen, http_settings& http) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw CLI::ValidationError("--listen", "\"" + listen + "\" is not HOST:PORT");
    }
    const std::string port = listen.substr(colon + 1);
    // Length and digits are checked before stoi, so it gets at most 99999 and can neither throw
    // nor overflow. Port 0 passes, as it asks for any free port.
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) > 65535) {
        throw CLI::ValidationError("--listen", "\"" + port + "\" is not a port");
    }
    http.host = listen.substr(0, colon);
    http.port = std::stoi(port);
}

} // namespace

std::filesystem::path game_beside_self() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        // Without the executable's path there is no folder to search, so only the bare name is
        // left.
        return "velmaro";
    }
    // A build keeps the game in app/ beside server/; an install keeps both in one folder.
    for (const auto& candidate :
         {self.parent_path() / "velmaro", self.parent_path().parent_path() / "app" / "velmaro"}) {
        // With an error_code this does not throw; a path that cannot be examined counts as absent.
        if (std::filesystem::exists(candidate, ec)) {
            return candidate;
        }
    }
    // Neither place has the game, but a path is still returned: the failure shows up when a
    // re-simulation tries to start it, and its reason names this path.
    return self.parent_path() / "velmaro";
}

server_options parse_server_options(int argc, char** argv) {
    server_options o;
    CLI::App cli{
        "velmaro-scores: Velmaro Drift's leaderboard server, which re-simulates every run"};
    cli.set_config("--config", "", "a file of KEY=VALUE lines, one option a line");
    std::string listen = "127.0.0.1:8787";
    std::vector<std::string> identities;
    std::vector<std::string> origins;
    // Options count in units of 2^20 bytes, so a limit of 2 GiB is 2048 here and is multiplied
    // back at the end.
    std::size_t memory_mb = o.work.judging.limits.memory_bytes / megabyte;
    std::size_t body_bytes = 0;
    int cpu_seconds = static_cast<int>(o.work.judging.limits.cpu.count());
    int wall_seconds = static_cast<int>(o.work.judging.limits.wall.count());
    std::string game;
    cli.add_option("--listen", listen, "HOST:PORT to serve on (port 0: any free one)");
    auto* sqlite = cli.add_option("--sqlite", o.sqlite, "the SQLite database file");
    auto* postgres = cli.add_option("--postgres", o.postgres, "a PostgreSQL connection string");
    sqlite->excludes(postgres);
    cli.add_flag("--worker", o.worker_only, "only re-simulate pending runs (no HTTP)");
    cli.add_option("--workers", o.workers, "worker threads in this process")
        ->check(CLI::Range(0, 256));
    cli.add_option("--accept-identity", identities,
                   "also rank runs of this simulation identity (repeatable)");
    cli.add_option("--game", game, "the game that re-simulates runs");
    cli.add_option("--cors-origin", origins, "a browser origin allowed to call (repeatable; *)");
    cli.add_option("--threads", o.http.threads, "HTTP threads")->check(CLI::Range(1, 1024));
    cli.add_option("--read-timeout", o.http.read_timeout_seconds,
                   "seconds a connection may send nothing before it is dropped")
        ->check(CLI::Range(1, 600));
    cli.add_option("--cpu-seconds", cpu_seconds, "CPU time a re-simulation may take")
        ->check(CLI::Range(1, 3600));
    cli.add_option("--wall-seconds", wall_seconds, "time a re-simulation may take")
        ->check(CLI::Range(1, 3600));
    cli.add_option("--memory-mb", memory_mb, "memory a re-simulation may take (0: no limit)");
    cli.add_option("--lease-seconds", o.work.lease_seconds,
                   "how long a claimed run waits for its worker before it is claimed again")
        ->check(CLI::Range(1, 86400));
    cli.add_option("--max-body", body_bytes, "the largest replay taken, in bytes");
    cli.add_option("--address-rate", o.api.address_rate, "requests a second from one address");
    cli.add_option("--address-burst", o.api.address_burst, "requests at once from one address");
    cli.add_option("--run-rate", o.api.run_rate, "runs a second from one player");
    cli.add_option("--run-burst", o.api.run_burst, "runs at once from one player");
    cli.add_option("--register-rate", o.api.register_rate, "registrations a second per address");
    cli.add_option("--register-burst", o.api.register_burst, "registrations at once per address");
    try {
        cli.parse(argc, argv);
        // These checks throw CLI11's own errors, so they are reported by the same handler as a
        // mistake found by the parser.
        split_listen(listen, o.http);
        if (o.sqlite.empty() && o.postgres.empty()) {
            throw CLI::RequiredError("--sqlite FILE or --postgres CONNINFO");
        }
        // Only an explicit 0 is caught here; a count not given is still negative and gets its
        // default below.
        if (o.worker_only && o.workers == 0) {
            throw CLI::ValidationError("--workers", "a --worker process needs at least one");
        }
    } catch (const CLI::ParseError& e) {
        // A request for help arrives as an exception too. cli.exit prints the text and returns 0
        // for it, while every other code becomes exit_bad_arguments.
        std::exit(cli.exit(e) == 0 ? 0 : exit_bad_arguments);
    }
    // The range check lets no negative count through, so a negative one means the option was not
    // given. A worker process or a server on SQLite then gets 4 threads, while a front on
    // PostgreSQL gets none and leaves the runs to worker processes.
    if (o.workers < 0) {
        o.workers = o.worker_only || !o.sqlite.empty() ? default_sqlite_workers : 0;
    }
    // The server's own identity is accepted in any case; --accept-identity only adds to it.
    o.work.judging.accepted.ids.push_back(own_identity());
    for (auto& id : identities) {
        o.work.judging.accepted.ids.push_back(std::move(id));
    }
    // Origins given replace the default list as a whole; with none given, it stays.
    if (!origins.empty()) {
        o.api.cors_origins = std::move(origins);
    }
    o.api.most_body_bytes = body_bytes;
    o.work.judging.game = game.empty() ? game_beside_self() : std::filesystem::path(game);
    o.work.judging.limits.cpu = std::chrono::seconds(cpu_seconds);
    o.work.judging.limits.wall = std::chrono::seconds(wall_seconds);
    o.work.judging.limits.memory_bytes = memory_mb * megabyte;
    return o;
}

} // namespace server
