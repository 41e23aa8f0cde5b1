/*
 * Holds score boards in memory as nested sorted maps and mirrors them to one text file.
 * Construction parses the file into the maps; an accepted submit changes the map and then rewrites
 * the whole file from it, so the map leads and the file follows. Parsing and formatting work on
 * plain text and share the header and separator constants, so a change of format concerns both.
 * Trouble met while reading sets a flag, which the next save to disk consults before it overwrites
 * anything.
 */
#include "sdk/leaderboard_file.hpp"

#include "engine/files.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <system_error>

namespace sdk {

namespace {

constexpr std::string_view file_header = "velmaro leaderboards 1";
constexpr char field_separator = '\t';
// Far more than the game's players and boards write; a larger file is not one of ours.
constexpr std::size_t max_file_bytes = std::size_t{1} << 20;

// The format has no escaping: a tab or line break inside a field would shift the columns or split
// the line at the next load, and read_line rejects empty fields.
bool storable(const std::string& field) {
    return !field.empty() && field.find_first_of("\t\r\n") == std::string::npos;
}

// One "id<TAB>player<TAB>score" line into boards; false when it is not one.
bool read_line(std::string_view line, leaderboard_boards& boards) {
    const auto first = line.find(field_separator);
    // With no first tab the second search is skipped, since npos + 1 wraps to 0 and would search
    // from the start again.
    const auto second =
        first == std::string_view::npos ? first : line.find(field_separator, first + 1);
    if (second == std::string_view::npos || first == 0 || second == first + 1) {
        return false;
    }
    std::int64_t score = 0;
    const char* end = line.data() + line.size();
    // The number must reach the end of the line: "12x" stops early at x, while an empty score or
    // one beyond 64 bits sets ec.
    const auto parsed = std::from_chars(line.data() + second + 1, end, score);
    if (parsed.ec != std::errc{} || parsed.ptr != end) {
        return false;
    }
    // A repeated id and player overwrites the earlier line, even with a lower score.
    boards[std::string(line.substr(0, first))]
          [std::string(line.substr(first + 1, second - first - 1))] = score;
    return true;
}

} // namespace

leaderboard_file::leaderboard_file(std::filesystem::path path, engine::log& log)
    : path_(std::move(path)), log_(&log) {
    load();
}

leaderboard_boards parse_leaderboards(std::string_view text,
                                      const std::function<void(int)>& bad_line) {
    leaderboard_boards boards;
    std::size_t start = 0;
    // Empty text skips the loop, so an empty file gives no boards and no bad_line call. A final
    // newline adds no extra line, because start then equals the size.
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A file edited on Windows ends its lines with CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (number == 1) {
            if (line != file_header) {
                bad_line(number);
                return boards;
            }
        } else if (!read_line(line, boards)) {
            bad_line(number);
        }
    }
    return boards;
}

std::string format_leaderboards(const leaderboard_boards& boards) {
    std::string text = std::string(file_header) + '\n';
    for (const auto& [id, players] : boards) {
        for (const auto& [player, score] : players) {
            text += id + field_separator + player + field_separator + std::to_string(score) + '\n';
        }
    }
    return text;
}

void leaderboard_file::load() {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::read_file(path_, max_file_bytes);
    } catch (const std::system_error& e) {
        // A missing file holds nothing to lose, so it is neither logged nor marked for keeping.
        if (e.code() != std::errc::no_such_file_or_directory) {
            keep_before_save_ = true;
            log_->error(path_.string() + " cannot be read (" + e.what() +
                        "); the leaderboards start empty");
        }
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    boards_ = parse_leaderboards(text, [this](int number) {
        keep_before_save_ = true;
        if (number == 1) {
            log_->error(path_.string() + ": line 1 is not \"" + std::string(file_header) +
                        "\"; the leaderboards start empty");
        } else {
            log_->error(path_.string() + ": line " + std::to_string(number) +
                        " is not \"id<TAB>player<TAB>score\"; skipped");
        }
    });
}

void leaderboard_file::save() {
    if (in_memory_only_) {
        return;
    }
    try {
        // A file that did not read whole is kept beside the new one rather than lost to it.
        if (keep_before_save_) {
            if (const auto copy = engine::keep_aside(path_)) {
                log_->warning(path_.string() + " kept as " + copy->string() +
                              " before it is rewritten");
            }
            // Cleared after keep_aside returns: if that throws, the write is skipped too and the
            // next save tries again.
            keep_before_save_ = false;
        }
        engine::write_file_atomically(path_, format_leaderboards(boards_));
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
    // The map yields players by name, and a stable sort keeps that order among equal scores.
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
    // This creates the board for a new id. It does not stay empty, as a new board has no stored
    // score that could cause the early return.
    auto& players = boards_[leaderboard_id];
    const auto stored = players.find(player);
    // With 50 stored, another 50 returns false without a write and 51 replaces it. A player's
    // first score is taken whatever its value.
    if (stored != players.end() && stored->second >= score) {
        return false;
    }
    players[player] = score;
    save();
    return true;
}

} // namespace sdk
