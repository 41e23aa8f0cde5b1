/*
 * Shows the leaderboard of one level at a time and lets the player page through the levels. open()
 * and the two arrows set level_ and call ask(), which blanks the board, shows a loading text and
 * requests the top runs; the reply goes to show(), which fills the lines or reports the error.
 * asked_ numbers the requests, so a reply to an earlier one is dropped once the player has paged
 * on or closed the board. build_online_board() creates the widgets that these methods write to
 * without checking, so it has to run before open().
 */
#include "content/ui/online_board.hpp"

#include "content/tracks/track.hpp"
#include "content/ui/front_widgets.hpp"
#include "content/ui/objective_words.hpp"
#include "content/ui/result_sheet.hpp"
#include "engine/frame_timing.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace content {

namespace {

// Below the banner that holds the top-left corner of the front-end screens.
constexpr engine::rect board_area{(engine::layout_width - 1200) / 2, 135, 1200, 925};
constexpr float title_size = 56;
constexpr float level_size = 40;
constexpr float heading_size = 26;
constexpr float line_size = 34;
constexpr float status_size = 40;
constexpr float detail_size = 30;

constexpr engine::rect title_area{0, 12, 1200, 72};
constexpr engine::rect level_area{200, 84, 800, 60};
constexpr engine::rect previous_area{80, 79, 110, 70};
constexpr engine::rect next_area{1010, 79, 110, 70};
constexpr float heading_top = 152;
constexpr float first_line = 186;
constexpr float line_height = 54;
// The player's own line sits 16 under the last ranked line. Ten rows put it at 186 + 10 * 54 + 16
// = 742, ending at 796, above the close button at 815; an eleventh row would push it into the
// button.
constexpr float own_top = first_line + board_rows * line_height + 16;
constexpr float rank_x = 90;
constexpr float rank_width = 140;
constexpr float name_x = 250;
constexpr float name_width = 520;
constexpr float value_x = 780;
constexpr float value_width = 330;
constexpr float band_x = 60;
constexpr float band_width = 1080;
// Status and detail lie over the ranked lines (this one starts at 306, inside the third line's 294
// to 348). They can share the space because text appears here only while the ranked lines are
// blank.
constexpr engine::rect status_area{60, first_line + 120, 1080, 60};
constexpr engine::rect detail_area{60, first_line + 190, 1080, 140};
constexpr engine::rect close_area{450, 815, 300, 90};

constexpr engine::color own_band{0.2f, 0.75f, 0.35f, 0.3f};
// Fully transparent: an unmarked line keeps its band object and only the colour changes.
constexpr engine::color no_band{0, 0, 0, 0};

// Ranks count from 1, so 3 gives "3.", while 0 or less stands for no rank and gives a dash.
std::string rank_caption(int rank) {
    return rank > 0 ? std::to_string(rank) + "." : "-";
}

std::string kind_caption(velmaro::LevelType type) {
    switch (type) {
    case velmaro::LevelType::SimpleDrift:
        return "DRIFT";
    case velmaro::LevelType::Opponent_AndDrift:
        return "RACE";
    case velmaro::LevelType::flagCollection:
        return "FLAGS";
    }
    return "";
}

// Creates one line's widgets with empty texts, for fill() to write later. The bold flag affects
// the rank alone, as the value is bold on every line.
board_line make_line(engine::world& w, engine::game_object& panel, const std::string& name,
                     float top, bool bold) {
    board_line line;
    engine::game_object& band =
        ui_panel(w, panel, name + " Band", {band_x, top, band_width, line_height}, no_band);
    line.band = band.get<engine::image>();
    line.rank = &ui_label(w, panel, name + " Rank", {rank_x, top, rank_width, line_height}, "",
                          line_size, engine::text_align::left);
    line.name = &ui_label(w, panel, name + " Name", {name_x, top, name_width, line_height}, "",
                          line_size, engine::text_align::left);
    line.value = &ui_label(w, panel, name + " Value", {value_x, top, value_width, line_height}, "",
                           line_size, engine::text_align::right);
    line.rank->bold = bold;
    line.value->bold = true;
    return line;
}

void fill(board_line& line, const std::string& rank, const std::string& name,
          const std::string& value, bool marked) {
    line.rank->value = rank;
    line.name->value = name;
    line.value->value = value;
    line.band->color = marked ? own_band : no_band;
}

} // namespace

// A drift value is a number of points, so 1500 gives "1,500". For the other types the value is a
// count of frames, turned into seconds by the default frame length before it is captioned as a
// time.
std::string board_value_caption(velmaro::LevelType type, std::int64_t value) {
    if (type == velmaro::LevelType::SimpleDrift) {
        return with_thousands(value);
    }
    return time_caption(static_cast<double>(value) *
                        static_cast<double>(engine::default_frame_seconds));
}

std::string board_value_heading(velmaro::LevelType type) {
    return type == velmaro::LevelType::SimpleDrift ? "DRIFT TOTAL" : "TIME";
}

// The level counts from 0 and must be an index into level_types: ask() looks it up with at(),
// which throws when it is out of range.
void online_board::open(int level) {
    level_ = level;
    object().set_active(true);
    ask();
}

void online_board::close() {
    // Moving the number on makes a reply still under way stale, so it cannot write to the closed
    // board.
    ++asked_;
    waiting_ = false;
    object().set_active(false);
}

void online_board::Previous_Board() {
    if (level_ > 0) {
        --level_;
        ask();
    }
}

void online_board::Next_Board() {
    // Stops at the last level: with 5 levels, level_ 3 moves on to 4, and at 4 the call does
    // nothing. ask() hides the arrow by the same test.
    if (level_ + 1 < static_cast<int>(level_types.size())) {
        ++level_;
        ask();
    }
}

void online_board::ask() {
    // The callback keeps this number and compares it with asked_ when the reply comes. If request
    // 5 is pending when the player pages on, asked_ becomes 6 and reply 5 is ignored, so one
    // level's runs never appear under another level's title.
    const int asked = ++asked_;
    waiting_ = true;
    // The previous level's runs go at once, so they are not seen under the new title during the
    // wait.
    shown_.reset();
    clear_lines();
    const velmaro::LevelType type = level_types.at(static_cast<std::size_t>(level_));
    level_title->value = "LEVEL " + std::to_string(level_ + 1) + "  -  " + kind_caption(type);
    value_heading->value = board_value_heading(type);
    previous->set_active(level_ > 0);
    next->set_active(level_ + 1 < static_cast<int>(level_types.size()));
    status->value = "LOADING...";
    detail->value.clear();
    velmaro::online_scores* client = velmaro::find_online_scores(world());
    if (client == nullptr) {
        // With no client the board takes the same path as a failed request: a view with no runs
        // and an error text, which also ends the waiting state.
        show({track_scene_name(level_), {}, {}, "the game has no online scores client"});
        return;
    }
    client->request_top(track_scene_name(level_), [self = engine::handle<online_board>(this),
                                                   asked](const velmaro::leaderboard_view& view) {
        // The board may be gone by the time the reply comes, so the handle is checked before the
        // number is read.
        online_board* board = self.get();
        if (board != nullptr && board->asked_ == asked) {
            board->show(view);
        }
    });
}

void online_board::clear_lines() {
    for (board_line& line : lines) {
        fill(line, "", "", "", false);
    }
    fill(own, "", "", "", false);
}

void online_board::show(const velmaro::leaderboard_view& view) {
    waiting_ = false;
    shown_ = view;
    clear_lines();
    detail->value.clear();
    // On an error the ranked lines and the player's own line stay blank, and the error text goes
    // under the status.
    if (!view.error.empty()) {
        status->value = "COULD NOT GET THE SCORES";
        detail->value = view.error;
        return;
    }
    status->value = view.top.empty() ? "NO RUNS ON THIS LEVEL YET" : "";
    const velmaro::LevelType type = level_types.at(static_cast<std::size_t>(level_));
    // Stops at the shorter of the two: runs beyond the board's lines are left out, and lines
    // without a run stay blank from clear_lines().
    for (std::size_t i = 0; i < lines.size() && i < view.top.size(); ++i) {
        const velmaro::leaderboard_row& row = view.top[i];
        // Matched by run, not by name, so only the line that holds the player's own ranked run is
        // marked.
        const bool mine = view.own && view.own->run_id == row.run_id;
        fill(lines[i], rank_caption(row.rank), row.name,
             board_value_caption(type, row.value(objective_of(type))), mine);
    }
    // The own line is filled apart from the list, so a player ranked below the last line still
    // sees their rank and value.
    if (view.own) {
        fill(own, rank_caption(view.own->rank), "YOU  " + view.own->name,
             board_value_caption(type, view.own->value(objective_of(type))), true);
    } else {
        fill(own, "", "YOU: no ranked run on this level yet", "", false);
    }
}

online_board& build_online_board(engine::world& w, engine::game_object& parent,
                                 std::vector<velmaro::LevelType> level_types) {
    engine::game_object& dialogue = ui_dialogue(w, parent, "Online Board", board_area);
    engine::game_object& panel = dialogue_panel(dialogue);
    auto& board = dialogue.add<online_board>();
    const engine::handle<online_board> b(&board);
    // The number of levels to page through comes from this list, and so does each level's type,
    // which decides the captions and how values are shown.
    board.level_types = std::move(level_types);

    auto& title = ui_label(w, panel, "Board Title", title_area, "LEADERBOARD", title_size);
    title.bold = true;
    title.color = palette::accent;
    board.level_title = &ui_label(w, panel, "Board Level", level_area, "", level_size);
    board.level_title->bold = true;
    board.previous = &ui_arrow_button(w, panel, "Previous Board", previous_area, "arrow_left",
                                      "Previous_Board", [b] { b->Previous_Board(); })
                          .object();
    board.next =
        &ui_arrow_button(w, panel, "Next Board", next_area, "arrow_right", "Next_Board", [b] {
             b->Next_Board();
         }).object();

    ui_label(w, panel, "Board Rank Heading", {rank_x, heading_top, rank_width, 36}, "RANK",
             heading_size, engine::text_align::left, palette::muted);
    ui_label(w, panel, "Board Name Heading", {name_x, heading_top, name_width, 36}, "PLAYER",
             heading_size, engine::text_align::left, palette::muted);
    board.value_heading =
        &ui_label(w, panel, "Board Value Heading", {value_x, heading_top, value_width, 36}, "",
                  heading_size, engine::text_align::right, palette::muted);
    // One line for each of board_rows; lines and own must exist before clear_lines() or show()
    // runs.
    for (std::size_t i = 0; i < board_rows; ++i) {
        board.lines.push_back(make_line(w, panel, "Board Line " + std::to_string(i + 1),
                                        first_line + static_cast<float>(i) * line_height, false));
    }
    board.own = make_line(w, panel, "Board Own", own_top, true);
    board.status = &ui_label(w, panel, "Board Status", status_area, "", status_size);
    board.status->bold = true;
    board.detail = &ui_label(w, panel, "Board Detail", detail_area, "", detail_size,
                             engine::text_align::center, palette::muted);

    give_keys(w,
              ui_button(
                  w, panel, "Board Close", close_area, "CLOSE", "closeBoard", [b] { b->close(); },
                  "", palette::button_alt),
              button_keys::confirm_and_back);
    // Starts hidden; open() activates it and makes the first request.
    dialogue.set_active(false);
    return board;
}

} // namespace content
