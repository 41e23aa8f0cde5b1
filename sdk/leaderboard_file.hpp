#pragma once

#include "engine/log.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

inline constexpr const char* leaderboard_file_name = "leaderboards.txt";

struct leaderboard_entry {
    std::string player;
    std::int64_t score = 0;

    friend bool operator==(const leaderboard_entry&, const leaderboard_entry&) = default;
};

// Each leaderboard's players and their best scores.
using leaderboard_boards = std::map<std::string, std::map<std::string, std::int64_t>>;

// The boards of a leaderboard file's text (lines may end in CR LF); bad_line is called with the
// number of each line that is not read: line 1 when the header is wrong, and then nothing is.
leaderboard_boards parse_leaderboards(std::string_view text,
                                      const std::function<void(int)>& bad_line);
// The text parse_leaderboards reads back as boards.
std::string format_leaderboards(const leaderboard_boards& boards);

// The local leaderboards: each player's best score per leaderboard, kept in a text file of
// the data directory (a header line, then "id<TAB>player<TAB>score" lines), replaced
// atomically on every change. A damaged line is skipped with an error naming the file and
// the line; lines may end in CR LF. A file that did not read whole (a damaged line, a wrong
// header, more than 1 MiB, not a regular file) is kept beside the new one as
// "leaderboards.txt.bad" (".bad.1", ...) when it is first rewritten.
class leaderboard_file {
public:
    leaderboard_file(std::filesystem::path path, engine::log& log);

    // Best first; players with equal scores in name order.
    std::vector<leaderboard_entry> entries(const std::string& leaderboard_id) const;
    // Keeps the higher of the player's stored and submitted score; returns true when the
    // submitted score became the player's best. An id or name holding a tab or a line break,
    // or an empty one, is refused with an error.
    bool submit(const std::string& leaderboard_id, const std::string& player, std::int64_t score);

    const std::filesystem::path& path() const { return path_; }
    // The file belongs to another game from now on: scores stay in memory.
    void keep_in_memory() { in_memory_only_ = true; }

private:
    void load();
    void save();

    std::filesystem::path path_;
    engine::log* log_;
    leaderboard_boards boards_;
    bool keep_before_save_ = false;
    bool in_memory_only_ = false;
};

} // namespace sdk
