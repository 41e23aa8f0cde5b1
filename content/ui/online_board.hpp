#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/level_play/level_enums.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

// The rows a board shows above the player's own.
inline constexpr std::size_t board_rows = 10;

// What a board's value reads as: a drift level's total ("12,480"), a timed level's time from
// its frames ("1:02.35").
std::string board_value_caption(velmaro::LevelType type, std::int64_t value);
// "DRIFT TOTAL" or "TIME", over the values' column.
std::string board_value_heading(velmaro::LevelType type);

// One line of the board: rank, name, value.
struct board_line {
    engine::handle<engine::text> rank;
    engine::handle<engine::text> name;
    engine::handle<engine::text> value;
    engine::handle<engine::image> band; // marks the player's own line
};

// The online leaderboard of one level at a time: its top ten with their ranks, names and
// values, and the player's own best and rank under them, even outside the top ten. It asks the
// online client when it opens and when the arrows turn to another level, says so while the
// answer is on its way, and shows the client's error instead of the rows when there is one.
// Sits on the dialogue it shows and hides.
class online_board : public engine::component {
public:
    // Each level's kind, by level number: it says how a value reads.
    std::vector<velmaro::LevelType> level_types;
    engine::handle<engine::text> level_title;
    engine::handle<engine::text> value_heading;
    engine::handle<engine::text> status;
    engine::handle<engine::text> detail; // the client's error
    std::vector<board_line> lines;       // board_rows of them
    board_line own;
    engine::handle<engine::game_object> previous;
    engine::handle<engine::game_object> next;

    void open(int level);
    void close();
    void Previous_Board();
    void Next_Board();

    // Shows the client's answer for the level shown.
    void show(const velmaro::leaderboard_view& view);

    int level() const { return level_; }
    bool waiting() const { return waiting_; }
    // The last answer shown, once one came for the level shown.
    const std::optional<velmaro::leaderboard_view>& shown() const { return shown_; }

private:
    void ask();
    void clear_lines();

    int level_ = 0;
    // Answers to an earlier question (another level, an earlier opening) are not shown.
    int asked_ = 0;
    bool waiting_ = false;
    std::optional<velmaro::leaderboard_view> shown_;
};

// The board's dialogue under parent, hidden; its close button is pressed by Enter and Escape
// alike, its arrows by the browsing keys.
online_board& build_online_board(engine::world& w, engine::game_object& parent,
                                 std::vector<velmaro::LevelType> level_types);

} // namespace content
