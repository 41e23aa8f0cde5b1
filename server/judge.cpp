/*
 * Decides whether a claimed run may be ranked: it decodes the replay, applies the run rules, then
 * re-simulates it and compares the outcome. The first two steps can refuse a run before a
 * simulation is started. An empty result means that no verdict was reached, which differs from a
 * refusal with its reason.
 */
#include "server/judge.hpp"

#include "game/replay/replay_codec.hpp"

namespace server {

namespace {

verdict refused(std::string reason) {
    return {false, std::move(reason), 0};
}

} // namespace

std::optional<verdict> judge(const claimed_run& run, const judge_settings& settings) {
    velmaro::replay replay;
    try {
        replay = velmaro::decode_replay(run.replay);
    } catch (const velmaro::replay_error& e) {
        return refused(e.what());
    }
    if (auto why = run_refusal(replay, settings.accepted)) {
        return refused(*why);
    }
    const resimulation r = resimulate(settings.game, run.replay, settings.limits);
    switch (r.result) {
    case resimulation::outcome::not_started:
        // A simulation that did not start says nothing about the run, so it is not refused.
        return std::nullopt;
    case resimulation::outcome::not_reproduced:
        return refused("it claims a total of " + std::to_string(r.claimed) +
                       ", its re-simulation scores " + std::to_string(r.total));
    case resimulation::outcome::refused:
    case resimulation::outcome::failed:
        return refused(r.reason);
    case resimulation::outcome::reproduced:
        break;
    }
    if (r.status != "Game_Complete") {
        return refused("its re-simulation does not complete the level (" + r.status + ")");
    }
    // Ranked by the level's own objective, as the game keeps its best run.
    if (r.objective == "drift_total") {
        // Negated so that smaller is better, as with frames below: 900 becomes -900 and sorts
        // before -700.
        return verdict{true, "", -r.total};
    }
    if (r.objective == "time") {
        return verdict{true, "", std::int64_t{replay.frames}};
    }
    return refused("its re-simulation names no objective");
}

} // namespace server
