/*
 * Runs several levels in one process, taking turns on the single set of live game statics.
 * run_envs starts the environments, then loops: it writes one array of observations, reads one
 * line, has parse_env_line turn it into orders, and gives every environment its reset or commands.
 * An environment swaps its own statics in around work on its world or runner and back out
 * afterwards. One that has ended holds neither and observes as null.
 */
#include "app/env_batch.hpp"

#include "app/env_line.hpp"
#include "app/score_checks.hpp"
#include "app/start_scene.hpp"
#include "content/control_observation.hpp"
#include "content/game_registry.hpp"
#include "content/ghost/game_statics.hpp"
#include "engine/backend/headless/headless_runner.hpp"
#include "engine/backend/headless/json_line.hpp"
#include "engine/world.hpp"

#include <iostream>
#include <memory>
#include <optional>

namespace app {

namespace {

// An environment's statics are live for as long as one of these lives.
class turn {
public:
    // The same swap serves both ways: the constructor parks the previous live values in own_, and
    // the destructor puts them back. Turns on one environment must not nest, as a second swap
    // would take its statics out again.
    explicit turn(velmaro::game_statics& own) : own_(own) { own_.swap_with_live(); }
    ~turn() { own_.swap_with_live(); }
    turn(const turn&) = delete;
    turn& operator=(const turn&) = delete;

private:
    velmaro::game_statics& own_;
};

// One level of the batch, run as `--control` runs it in a process of its own.
class environment {
public:
    // With a seed of 7 and three levels, the seeds are 7, 8 and 9 and the data directories end in
    // 0, 1 and 2. Options, script and fresh statics are held by reference and must outlive the
    // environment.
    environment(const options& o, const std::optional<std::vector<engine::script_command>>& script,
                std::size_t number, const velmaro::game_statics& fresh)
        : options_(o), script_(script), data_dir_(o.data_dir / std::to_string(number)),
          seed_(o.seed + number), fresh_(fresh), statics_(fresh), observation_(o.compact) {}
    ~environment() {
        const turn mine(statics_);
        stop();
    }
    environment(const environment&) = delete;
    environment& operator=(const environment&) = delete;

    void reset() {
        {
            // The old game is torn down against its own statics. The scope ends before the
            // assignment below because statics_ holds the parked outer values during a turn, and
            // overwriting those would leave the fresh ones live afterwards.
            const turn mine(statics_);
            stop();
        }
        statics_ = fresh_;
        start();
    }

    // False when the start scene is not in the build list (said on stderr) or failed to load.
    bool start() {
        const turn mine(statics_);
        world_ = std::make_unique<engine::world>(engine::world_config{
            .data_dir = data_dir_, .headless = true, .seed = seed_, .echo_log = true});
        content::register_game(*world_);
        check_scores(*world_);
        const std::optional<std::string> scene = start_scene_name(*world_, options_.scene);
        if (!scene) {
            stop();
            return false;
        }
        engine::runner_options r;
        r.frames = options_.frames;
        r.dt = options_.dt;
        r.autopilot = options_.autopilot;
        r.script = script_;
        r.controlled_by_caller = true;
        r.start_scene = *scene;
        runner_ = std::make_unique<engine::headless_runner>(*world_, std::move(r));
        if (const std::optional<int> failed = runner_->start()) {
            stop();
            return false;
        }
        if (runner_->advance()) {
            stop();
        }
        return true;
    }

    // The line's commands, and the frames up to the next line they ask for.
    void take(std::vector<engine::script_command> commands) {
        // Commands for a level that has ended are dropped; only a reset brings it back.
        if (runner_ == nullptr) {
            return;
        }
        const turn mine(statics_);
        runner_->take_commands(std::move(commands));
        if (runner_->advance()) {
            stop();
        }
    }

    void observe(std::string& line) {
        if (runner_ == nullptr) {
            line += "null";
            return;
        }
        const turn mine(statics_);
        observation_(*world_, line);
    }

private:
    // With the environment's statics live.
    void stop() {
        // The runner was built on the world, so it goes first. Both resets do nothing when already
        // empty, so a second stop is harmless.
        runner_.reset();
        world_.reset();
    }

    const options& options_;
    const std::optional<std::vector<engine::script_command>>& script_;
    std::filesystem::path data_dir_;
    unsigned long long seed_;
    const velmaro::game_statics& fresh_;
    velmaro::game_statics statics_;
    std::unique_ptr<engine::world> world_;
    std::unique_ptr<engine::headless_runner> runner_;
    content::control_observation observation_;
};

constexpr int start_failed_code = 2;

// Adds the newline to the caller's buffer, which must be rebuilt before the next call. The flush
// comes before the test because a closed or full output may show only then.
bool write_line(std::string& line) {
    line += '\n';
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
    return static_cast<bool>(std::cout);
}

} // namespace

int run_envs(const options& o) {
    std::optional<std::vector<engine::script_command>> script;
    try {
        if (!o.script.empty()) {
            script = engine::load_script(o.script);
        }
    } catch (const engine::script_error& e) {
        std::cerr << e.what() << '\n';
        return start_failed_code;
    }
    // The statics as the process began, before any game ran: each environment starts from them.
    const velmaro::game_statics fresh;
    // Pointers, since an environment can be neither copied nor moved. Declared after script and
    // fresh, they are destroyed before what they refer to.
    std::vector<std::unique_ptr<environment>> envs;
    envs.reserve(o.envs);
    for (std::size_t i = 0; i < o.envs; ++i) {
        envs.push_back(std::make_unique<environment>(o, script, i, fresh));
        if (!envs.back()->start()) {
            return start_failed_code;
        }
    }
    std::string out;
    std::string in;
    for (;;) {
        out.clear();
        out += '[';
        for (std::size_t i = 0; i < envs.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            envs[i]->observe(out);
        }
        out += ']';
        // Only a line that parses leaves this loop. After a bad one, out holds the error instead
        // of the observations, and another line is read with no level stepped.
        for (;;) {
            if (!write_line(out)) {
                std::cerr << "velmaro: the observation lines cannot be written (the output is "
                             "closed or full)\n";
                return engine::output_failed_exit_code;
            }
            if (!std::getline(std::cin, in)) {
                return 0;
            }
            auto orders = parse_env_line(in, envs.size());
            if (auto* orders_of = std::get_if<std::vector<env_order>>(&orders)) {
                for (std::size_t i = 0; i < envs.size(); ++i) {
                    env_order& order = (*orders_of)[i];
                    if (order.reset) {
                        envs[i]->reset();
                    } else {
                        envs[i]->take(std::move(order.commands));
                    }
                }
                break;
            }
            out.clear();
            out += R"({"event":"error","message":)";
            engine::append_json_string(out, std::get<std::string>(orders));
            out += '}';
        }
    }
}

} // namespace app
