#pragma once

#include "server/resimulation.hpp"
#include "server/run_rules.hpp"
#include "server/store.hpp"

#include <filesystem>
#include <optional>

namespace server {

struct judge_settings {
    std::filesystem::path game;
    accepted_identities accepted;
    resimulation_limits limits;
};

// The verdict on a claimed run: decoded, checked against the rules, re-simulated. nullopt
// when the re-simulation could not be started, which is no fault of the run's: it stays
// pending for another try.
std::optional<verdict> judge(const claimed_run& run, const judge_settings& settings);

} // namespace server
