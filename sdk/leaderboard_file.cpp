#include "sdk/leaderboard_file.hpp"

#include "engine/files.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace sdk {

namespace {

constexpr const char* file_header = "velmaro leaderboards 1";
constexpr char field_separator = '\t';

bool storable(const std::string& field) {
    return !field.empty() && field.find_first_of("\t\r\n") == std::string::npos;
}

} // namespace

leaderboard_file::leaderboard_file(std::filesystem::path path, engine::log& log)
    : path_(std::move(path)), log_(&log) {
    load();
}

void leaderboard_file::load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return;
    }
    std::string line;
    if (!std::getline(in, line) || line != file_header) {
        log_->error(path_.string() + ": line 1 is not \"" + file_header +
                    "\"; the leaderboards start empty");
        return;
    }
    for (int number = 2; std::getline(in, line); ++number) {
        const auto first = line.find(field_separator);
        const auto second =
            first == std::string::npos ? first : line.find(field_separator, first + 1);
        std::int64_t score = 0;
        const char* score_begin = second == std::string::npos ? nullptr : line.data() + second + 1;
        const char* end = line.data() + line.size();
        const auto parsed = score_begin ? std::from_chars(score_begin, end, score)
                                        : std::from_chars_result{end, std::errc::invalid_argument};
        if (second == std::string::npos || first == 0 || second == first + 1 ||
            parsed.ec != std::errc{} || parsed.ptr != end) {
            log_->error(path_.string() + ": line " + std::to_string(number) +
                        " is not \"id<TAB>player<TAB>score\"; skipped");
            continue;
        }
        boards_[line.substr(0, first)][line.substr(first + 1, second - first - 1)] = score;
    }
}

void leaderboard_file::save() {
    std::ostringstream out;
    out << file_header << '\n';
    for (const auto& [id, players] : boards_) {
        for (const auto& [player, score] : players) {
            out << id << field_separator << player << field_separator << score << '\n';
        }
    }
    try {
        engine::write_file_atomically(path_, out.str());
    } catch (const std::system_error& e) {
        log_->error(std::string("leaderboards not saved: ") + e.what());
    }
}

std::vector<leaderboard_entry> leaderboard_file::entries(const std::string& leaderboard_id) const {
    std::vector<leaderboard_entry> found;
    if (const auto board = boards_.find(leaderboard_id); board != boards_.end()) {
        for (const auto& [player, score] : board->second) {
            found.push_back({player, score});
        }
    }
    std::stable_sort(
        found.begin(), found.end(),
        [](const leaderboard_entry& a, const leaderboard_entry& b) { return a.score > b.score; });
    return found;
}

bool leaderboard_file::submit(const std::string& leaderboard_id, const std::string& player,
                              std::int64_t score) {
    if (!storable(leaderboard_id) || !storable(player)) {
        log_->error(path_.string() + ": score " + std::to_string(score) + " for \"" + player +
                    "\" on \"" + leaderboard_id +
                    "\" refused: an id or player name must be non-empty without tabs or line "
                    "breaks");
        return false;
    }
    auto& players = boards_[leaderboard_id];
    const auto stored = players.find(player);
    if (stored != players.end() && stored->second >= score) {
        return false;
    }
    players[player] = score;
    save();
    return true;
}

} // namespace sdk
