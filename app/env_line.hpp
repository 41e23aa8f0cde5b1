#pragma once

#include "engine/backend/headless/script.hpp"

#include <string>
#include <variant>
#include <vector>

namespace app {

// What one environment is told in a line of `--envs`: its commands (none keeps its inputs)
// or to start afresh.
struct env_order {
    bool reset = false;
    std::vector<engine::script_command> commands;
};

// The orders of a line of `--envs K`: the K environments' fields separated by "|", each
// empty (keep the inputs), "reset", four numbers "throttle steer brake handbrake" (each from
// -1 to 1, as `drive` takes them) or one control command ("press Tap_ToContinue"). An empty
// line keeps every environment's inputs. A bad line is the error naming the environment, the
// field and the value.
std::variant<std::vector<env_order>, std::string> parse_env_line(const std::string& line,
                                                                 std::size_t envs);

} // namespace app
