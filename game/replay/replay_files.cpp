/*
 * Stores runs as files under the data directory: a level's last and best run, and one replay for
 * the score being sent. A completed run is encoded once and written as the last; the same bytes
 * become the best when the kept one is missing, unreadable, of another course, beaten, or fails to
 * score its own total again. The score's replay is copied from the last run's file, so the run has
 * to be kept first. Keeping and sending log their failures, while decoding a replay throws.
 */
#include "game/replay/replay_files.hpp"

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "game/replay/replay_codec.hpp"

#include <system_error>

namespace velmaro {

namespace {

constexpr const char* replay_folder = "replays";

std::filesystem::path replay_path(const std::filesystem::path& data_dir, std::string_view level,
                                  std::string_view which) {
    return data_dir / replay_folder / (std::string(level) + "-" + std::string(which) + ".vrp");
}

// Totals compare only within one simulation, level and track; when any of the three differs, the
// new run takes the best's place whatever it scored.
bool same_course(const replay& a, const replay& b) {
    return a.simulation == b.simulation && a.level == b.level &&
           a.track_fingerprint == b.track_fingerprint;
}

} // namespace

std::filesystem::path best_replay_path(const std::filesystem::path& data_dir,
                                       std::string_view level) {
    return replay_path(data_dir, level, "best");
}

std::filesystem::path last_replay_path(const std::filesystem::path& data_dir,
                                       std::string_view level) {
    return replay_path(data_dir, level, "last");
}

std::filesystem::path score_replay_path(const std::filesystem::path& data_dir) {
    return data_dir / replay_folder / "score.vrp";
}

replay read_replay_file(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = engine::read_file(file, most_replay_file_bytes);
    try {
        return decode_replay(bytes);
    } catch (const replay_error& e) {
        // The reason comes without the "replay: " the constructor adds, so the prefix appears
        // once, ahead of the file's name.
        throw replay_error(file.string() + ": " + e.reason());
    }
}

bool keep_completed_run(const std::filesystem::path& data_dir, const replay& run, engine::log& log,
                        const rerun_total& rerun) {
    const std::filesystem::path best = best_replay_path(data_dir, run.level);
    bool is_best = true;
    std::error_code ec;
    if (std::filesystem::exists(best, ec)) {
        try {
            const replay kept = read_replay_file(best);
            // Another course's best is not driven again: its claimed total stands. An empty result
            // differs from every total, so a best that cannot be driven is replaced too. A best
            // claiming 900 that scores 700 gives way even to a run of 500, because is_best stays
            // true.
            const std::optional<std::int32_t> scored =
                rerun && same_course(kept, run) ? rerun(kept) : kept.total;
            if (scored != kept.total) {
                log.warning("The best run kept claims " + std::to_string(kept.total) +
                            (scored ? ", driven again it scores " + std::to_string(*scored)
                                    : " and cannot be driven again") +
                            ": it is replaced");
            } else {
                is_best = !same_course(kept, run) || run.beats(kept);
            }
        } catch (const std::exception& e) {
            log.warning(std::string("The best run kept is replaced: ") + e.what());
        }
    }
    try {
        std::filesystem::create_directories(data_dir / replay_folder);
        const std::vector<std::uint8_t> bytes = encode_replay(run);
        // Written before the best, so the last run is already stored if the second write fails.
        engine::write_file_atomically(last_replay_path(data_dir, run.level), bytes);
        if (is_best) {
            engine::write_file_atomically(best, bytes);
        }
        return is_best;
    } catch (const std::exception& e) {
        log.error(std::string("The run is not kept as a replay: ") + e.what());
        return false;
    }
}

void keep_score_replay(const std::filesystem::path& data_dir, std::string_view level,
                       engine::log& log) {
    try {
        // The read finishes before the write starts, so a failed read leaves the earlier score
        // replay in place.
        engine::write_file_atomically(
            score_replay_path(data_dir),
            engine::read_file(last_replay_path(data_dir, level), most_replay_file_bytes));
    } catch (const std::exception& e) {
        log.error(std::string("The score's replay is not kept: ") + e.what());
    }
}

std::vector<std::uint8_t> read_score_replay(const std::filesystem::path& data_dir,
                                            engine::log& log) {
    const std::filesystem::path file = score_replay_path(data_dir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return {};
    }
    try {
        return engine::read_file(file, most_replay_file_bytes);
    } catch (const std::exception& e) {
        log.warning(std::string("The score is sent without a replay: ") + e.what());
        return {};
    }
}

} // namespace velmaro
