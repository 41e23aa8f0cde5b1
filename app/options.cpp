/*
 * Turns the command line into an options value, or ends the process with a message. parse_options
 * declares each option with its checks, lets CLI11 fill the fields, then handles what one option
 * alone cannot show: the screenshot specs and the combinations that do not go together. Mistakes,
 * whether CLI11 or this code finds them, go through the same handler and leave with one status.
 * Optional settings are copied into the result after that, by whether the option was given.
 */
#include "app/options.hpp"

#include "content/game_identity.hpp"
#include "engine/data_dir.hpp"
#include "game/platform/score_server_address.hpp"
#include "game/replay/simulation_identity.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace app {

namespace {

constexpr int exit_bad_arguments = 2;
// More levels than this in one process would not fit its memory.
constexpr std::size_t most_envs = 4096;

// Splits at the first colon, so the file name may hold more of them: "120:out.png" gives frame 120
// and the file out.png.
screenshot_request parse_screenshot(const std::string& spec) {
    const auto colon = spec.find(':');
    // Both sides must be there: ":out.png" and "120:" are refused.
    if (colon == std::string::npos || colon == 0 || colon + 1 == spec.size()) {
        throw CLI::ValidationError("--screenshot", "\"" + spec + "\" is not FRAME:FILE");
    }
    std::size_t used = 0;
    unsigned long long frame = 0;
    try {
        frame = std::stoull(spec.substr(0, colon), &used);
    } catch (const std::exception&) {
        // stoull throws when it finds no number or one too large. Zero cannot equal colon, which
        // is at least 1 here, so both cases reach the error below.
        used = 0;
    }
    // For "12x:a.png" stoull reads 2 characters and the colon is at 3, so the number is refused.
    if (used != colon) {
        throw CLI::ValidationError("--screenshot",
                                   "\"" + spec.substr(0, colon) + "\" is not a frame number");
    }
    return {frame, spec.substr(colon + 1)};
}

// CLI11 reads "-5" into an unsigned number as a huge one, and a range check passes "nan".
const CLI::Validator whole_count(
    [](std::string& value) {
        const bool digits =
            !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::string() : "\"" + value + "\" is not a whole number of frames";
    },
    "COUNT");

const CLI::Validator finite_number(
    [](std::string& value) {
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // An empty text would meet the end test as well, hence the separate check; "1.5s" stops at
        // the s and fails it.
        const bool whole = !value.empty() && end == value.c_str() + value.size();
        // A number too large for a double, such as 1e999, comes back as infinity and is refused
        // here.
        return whole && std::isfinite(v) ? std::string()
                                         : "\"" + value + "\" is not a finite number";
    },
    "FINITE");

// The address as the game takes it, with the reason when it does not.
const CLI::Validator score_server_url(
    [](const std::string& url) {
        // The parse gives either an address or the reason against it; an empty string is how a
        // CLI11 validator says the value is good.
        const auto parsed = velmaro::parse_score_server(url);
        return std::holds_alternative<std::string>(parsed) ? std::get<std::string>(parsed)
                                                           : std::string();
    },
    "URL");

} // namespace

options parse_options(int argc, char** argv) {
    options o;
    CLI::App cli{"Velmaro Drift: a top-down drift-racing game"};
    // The simulation's identity says which recorded runs this build can prove (a score server's
    // question); the version alone does not.
    cli.set_version_flag("--version", "velmaro 0.1.0, simulation " +
                                          std::string(velmaro::simulation_identity()));
    // Runs during the parse and exits there, before any game data is looked for.
    cli.add_flag_callback(
        "--simulation-identity",
        [] {
            std::cout << velmaro::simulation_identity() << '\n';
            std::exit(EXIT_SUCCESS);
        },
        "Print the identity of the simulation, the one its replays name, and exit");
    // These take the values of options whose absence matters or whose type differs from the
    // field's; they are copied into o after the parse.
    std::string data_dir;
    std::string content_dir;
    std::vector<std::string> shots;
    unsigned long long frames = 0;
    cli.add_flag("--headless", o.headless, "Run without a window or audio device");
    cli.add_option("--data-dir", data_dir, "Directory of the save file and preferences");
    auto* content_opt = cli.add_option(
        "--content-dir", content_dir,
        "Directory of the game's data (else $VELMARO_CONTENT, then the installed data)");
    auto* frames_opt =
        cli.add_option("--frames", frames, "Stop after this many frames")->check(whole_count);
    cli.add_option("--dt", o.dt, "Seconds per frame in headless runs")
        ->check(finite_number)
        ->check(CLI::Range(0.0001f, 1.0f));
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the splash");
    cli.add_option("--script", o.script, "Run the commands of this file")->check(CLI::ExistingFile);
    cli.add_flag("--autopilot", o.autopilot, "The driver AI drives the player's car");
    cli.add_flag("--events", o.events, "Print the run's events as JSON lines on standard output");
    cli.add_flag("--control", o.control,
                 "Before each frame print what the player's car sees as a JSON line and read "
                 "one line of script commands from standard input");
    // Zero is outside the range, so an o.envs of 0 means that the option was not given.
    auto* envs_opt =
        cli.add_option("--envs", o.envs,
                       "Run this many levels side by side, each with its own seed and data "
                       "directory, and drive them together: one line of all their observations "
                       "out and one of their actions in a step")
            ->check(whole_count)
            ->check(CLI::Range(std::size_t{1}, most_envs));
    cli.add_flag("--compact", o.compact,
                 "With --control or --envs, observe as a JSON array of numbers in a fixed order "
                 "(the README lists it) instead of an object");
    cli.add_option("--trace", o.trace, "Write a picture of the track and the driven path");
    cli.add_option("--sound", o.sound, "Mix the sound of a headless run into this WAV file");
    cli.add_option("--replay", o.replay, "Watch a replay file, or re-simulate it headless")
        ->check(CLI::ExistingFile);
    cli.add_option("--telemetry", o.telemetry,
                   "After every frame write what --control observes as a JSON line to FILE");
    std::string scores_server;
    auto* scores_opt =
        cli.add_option("--scores-server", scores_server,
                       "The score server of this run when ONLINE SCORES is on (http or https, "
                       "plain http only to this machine)")
            ->type_name("URL")
            ->check(score_server_url);
    cli.add_option("--screenshot", shots, "Render frame FRAME of a headless run into FILE (PNG)")
        ->type_name("FRAME:FILE");
    try {
        cli.parse(argc, argv);
        // Done inside the try, because the errors thrown here are ParseErrors too and get the same
        // treatment as CLI11's own.
        for (const auto& s : shots) {
            o.screenshots.push_back(parse_screenshot(s));
        }
        if (o.compact && !o.control && envs_opt->count() == 0) {
            throw CLI::ValidationError("--compact", "needs --control or --envs");
        }
        if (envs_opt->count() > 0) {
            // --script and --autopilot are not in this list, as run_envs hands them to each
            // environment.
            for (const char* alone :
                 {"--control", "--events", "--trace", "--sound", "--replay", "--screenshot"}) {
                if (cli.count(alone) > 0) {
                    throw CLI::ValidationError("--envs",
                                               std::string("cannot be run with ") + alone);
                }
            }
        }
    } catch (const CLI::ParseError& e) {
        // CLI11 has a code of its own for each kind of mistake; the game's is one for all.
        const int code = cli.exit(e);
        // Help and the version also arrive here as exceptions, with a zero status that is kept.
        std::exit(code == EXIT_SUCCESS ? EXIT_SUCCESS : exit_bad_arguments);
    }
    if (content_opt->count() > 0) {
        o.content_dir = std::filesystem::path(content_dir);
    }
    // --frames 0 is thus a limit of zero frames, while leaving the option out sets no limit.
    if (frames_opt->count() > 0) {
        o.frames = frames;
    }
    if (scores_opt->count() > 0) {
        o.scores_server = scores_server;
    }
    // An empty --data-dir counts as none given.
    o.data_dir = data_dir.empty() ? engine::default_data_dir(content::data_dir_name)
                                  : std::filesystem::path(data_dir);
    return o;
}

} // namespace app
