/*
 * Keeps a list of waiting runs in step with a folder, where a file's name carries the run's number
 * and level and its bytes are the replay. The constructor rebuilds the list from the folder, push
 * adds to both and pop takes the front from both. The front may be in flight, so push never
 * replaces it, and pop belongs after its answer.
 */
#include "game/leaderboard/run_queue.hpp"

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "game/replay/replay_codec.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace velmaro {

namespace {

constexpr std::string_view run_suffix = ".vrp";
constexpr std::size_t most_level_chars = 32;
// Any number of 19 digits fits in 64 unsigned bits, so the parse cannot overflow.
constexpr std::size_t most_number_digits = 19;

bool is_level_word(std::string_view level) {
    return !level.empty() && level.size() <= most_level_chars &&
           std::all_of(level.begin(), level.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// The number and level of a queue file's name, when it is one.
std::optional<queued_run> entry_of(const std::string& name) {
    if (!name.ends_with(run_suffix)) {
        return std::nullopt;
    }
    const std::string_view stem(name.data(), name.size() - run_suffix.size());
    // "12-Drift3.vrp" gives number 12 and level "Drift3". The first dash splits the stem, and a
    // second one fails the level test, since a level holds only letters and digits.
    const std::size_t dash = stem.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > most_number_digits) {
        return std::nullopt;
    }
    queued_run run;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + dash, run.number);
    if (error != std::errc() || end != stem.data() + dash ||
        !is_level_word(stem.substr(dash + 1))) {
        return std::nullopt;
    }
    run.level = std::string(stem.substr(dash + 1));
    return run;
}

} // namespace

run_queue::run_queue(std::filesystem::path folder, engine::log& log)
    : folder_(std::move(folder)), log_(&log) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) {
        return;
    }
    engine::remove_dead_temporaries(folder_);
    for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
        auto run = entry_of(item.path().filename().string());
        if (!run) {
            continue;
        }
        try {
            run->replay = engine::read_file(item.path(), most_replay_file_bytes);
            runs_.push_back(std::move(*run));
        } catch (const std::exception& e) {
            log_->warning(std::string("A queued run is dropped: ") + e.what());
            std::filesystem::remove(item.path(), ec);
        }
    }
    // A directory is listed in no particular order. Comparing numbers, not names, puts run 10
    // after run 9.
    std::sort(runs_.begin(), runs_.end(),
              [](const queued_run& a, const queued_run& b) { return a.number < b.number; });
    // Numbering goes on past the highest one left, so a new run's file cannot overwrite a waiting
    // one.
    if (!runs_.empty()) {
        next_number_ = runs_.back().number + 1;
    }
}

std::filesystem::path run_queue::file_of(const queued_run& run) const {
    return folder_ / (std::to_string(run.number) + "-" + run.level + std::string(run_suffix));
}

// A failed removal is only logged: the run leaves the list all the same, but its file is read
// again when the queue is next built.
void run_queue::remove_file(const queued_run& run) {
    std::error_code ec;
    std::filesystem::remove(file_of(run), ec);
    if (ec) {
        log_->warning("A sent run stays in the queue: cannot remove " + file_of(run).string() +
                      ": " + ec.message());
    }
}

void run_queue::push(const std::string& level, std::vector<std::uint8_t> replay) {
    // The level becomes part of a file name, so it must pass the same test entry_of applies when
    // reading it back.
    if (!is_level_word(level)) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "no run of level \"" + level + "\" is queued");
    }
    queued_run run{next_number_, level, std::move(replay)};
    // Written before the list or the number changes: if this throws, the queue is as it was and
    // the older run of the level still waits.
    engine::write_file_atomically(file_of(run), run.replay);
    ++next_number_;
    // The older run of the level is not sent once the better one waits; the one in flight
    // (the front) is left to finish.
    for (std::size_t i = runs_.size(); i-- > 1;) {
        if (runs_[i].level == level) {
            remove_file(runs_[i]);
            runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    runs_.push_back(std::move(run));
}

void run_queue::pop() {
    if (runs_.empty()) {
        return;
    }
    remove_file(runs_.front());
    runs_.erase(runs_.begin());
}

} // namespace velmaro
