/*
 * Decides whether a downloaded run may be raced, leaving the full drive for last. The first test
 * that fails ends the check with its reason; on success the path handed on is the one just driven
 * here, since the file holds only input.
 */
#include "content/ghost/record_run.hpp"

#include "game/replay/replay_codec.hpp"

namespace content {

namespace {

record_check refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

record_check check_record_run(std::span<const std::uint8_t> bytes, const record_claim& claim,
                              engine::log& log, game_setup setup) {
    velmaro::replay run;
    try {
        run = velmaro::decode_replay(bytes);
    } catch (const velmaro::replay_error& e) {
        return refused(std::string("its file is damaged (") + e.what() + ")");
    }
    if (run.level != claim.level) {
        return refused("it is a run of " + run.level + ", not of " + claim.level);
    }
    if (run.driven_by_program()) {
        return refused("a driver program drove it, not a player");
    }
    if (const auto why = replay_mismatch(run)) {
        return refused(*why);
    }
    const bool timed = objective_of(claim.type) == velmaro::replay_objective::time;
    // Both kinds widen to 64 bits to meet the claim: a timed run of 5400 frames needs a claim of
    // 5400, whatever its drift total.
    const std::int64_t claimed = timed ? std::int64_t{run.frames} : std::int64_t{run.total};
    if (claimed != claim.value) {
        return refused("its file claims " + std::to_string(claimed) + (timed ? " frames" : "") +
                       ", the leaderboard " + std::to_string(claim.value));
    }
    std::optional<driven_ghost> driven = resimulate_ghost_run(run, log, setup);
    if (!driven) {
        return refused("it cannot be driven again here");
    }
    // Holds for timed levels too, where the claim compared only frames.
    if (driven->total != run.total) {
        return refused("it claims a drift total of " + std::to_string(run.total) +
                       ", driven again it scores " + std::to_string(driven->total));
    }
    return {std::move(driven->path), ""};
}

} // namespace content
