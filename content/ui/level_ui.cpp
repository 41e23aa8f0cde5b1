#include "content/ui/level_ui.hpp"

#include "content/ui/minimap_marker.hpp"
#include "content/ui/objective_words.hpp"
#include "content/ui/race_readout.hpp"
#include "content/ui/result_sheet.hpp"
#include "content/ui/ui_kit.hpp"
#include "content/ui/unsaved_notice.hpp"
#include "engine/world.hpp"
#include "game/flow/loading_level.hpp"
#include "game/level_play/level_operations.hpp"

#include <optional>
#include <string>

namespace content {

namespace {

using engine::rect;
using velmaro::Game_Manager;

// Centred, within the middle column the ads shown with a dialogue keep clear of.
constexpr float dialogue_width = 900;
constexpr float dialogue_height = 720;
constexpr float dialogue_x = (engine::layout_width - dialogue_width) / 2;
constexpr float dialogue_y = (engine::layout_height - dialogue_height) / 2;
constexpr float button_width = 260;
constexpr float button_height = 96;
constexpr float small_button = 110;
constexpr float title_size = 64;
constexpr float drift_size = 96;
constexpr float crash_reason_size = 44;
constexpr float crash_reason_width = 180;
constexpr float mark_size = 46;
constexpr float notice_size = 34;
// Under a dialogue's title: a failed save is told in the result dialogues.
constexpr rect unsaved_notice_area{0, 105, dialogue_width, 45};
constexpr float minimap_size = 250;
constexpr float minimap_dot = 22;

// Shows its target once the level play controller has placed the player's car and holds it
// behind the objective panel (its "count_down" runs): a tap any sooner would leave the car to
// be frozen after the engines started.
class reveal_when_car_ready : public engine::component {
public:
    explicit reveal_when_car_ready(engine::handle<engine::game_object> target)
        : target_(std::move(target)) {}

    void update() override {
        auto* gm = Game_Manager::instance.get();
        if (gm != nullptr && gm->is_routine_running("count_down") && target_ &&
            !target_->active_self()) {
            target_->set_active(true);
            set_enabled(false);
        }
    }

private:
    engine::handle<engine::game_object> target_;
};

// Keeps a caption shown exactly while the picture under it is: the lap tracker switches the
// wrong-way warning's picture and animator, and its words go with them.
class caption_follows_image : public engine::component {
public:
    explicit caption_follows_image(engine::handle<engine::image> picture)
        : picture_(std::move(picture)) {}

    void late_update() override {
        if (auto* caption = get<engine::text>()) {
            caption->set_enabled(picture_ && picture_->enabled());
        }
    }

private:
    engine::handle<engine::image> picture_;
};

// The live drift count's backdrop covers the combo's line only while there is a combo to show,
// so a drift's first points do not sit over an empty half box.
class drift_backdrop_fit : public engine::component {
public:
    drift_backdrop_fit(engine::handle<engine::ui_rect> backdrop, engine::handle<engine::text> combo,
                       float count_only_height)
        : backdrop_(std::move(backdrop)), combo_(std::move(combo)),
          count_only_height_(count_only_height) {}

    void late_update() override {
        if (!backdrop_ || !combo_) {
            return;
        }
        if (!full_height_) {
            full_height_ = backdrop_->area.height;
        }
        backdrop_->area.height = combo_->value.empty() ? count_only_height_ : *full_height_;
    }

private:
    engine::handle<engine::ui_rect> backdrop_;
    engine::handle<engine::text> combo_;
    float count_only_height_;
    std::optional<float> full_height_;
};

engine::game_object&
dialogue(engine::world& w, engine::game_object& canvas, const std::string& name,
         const std::string& title, engine::color title_colour,
         rect area = {dialogue_x, dialogue_y, dialogue_width, dialogue_height}) {
    auto& shade = ui_panel(w, canvas, name, {0, 0, engine::layout_width, engine::layout_height},
                           palette::dim);
    // A key or a press reaches only the topmost dialogue, never the HUD under it.
    shade.get<engine::image>()->blocks_pointer = true;
    auto& box = ui_panel(w, shade, name + " box", area);
    auto& t = ui_label(w, box, name + " title", {0, 30, area.width, 80}, title, title_size,
                       engine::text_align::center, title_colour);
    t.bold = true;
    return box;
}

struct row_button {
    const char* caption;
    const char* operation;
    std::optional<button_keys> keys;
};

// Buttons across the bottom of a dialogue box, left to right.
void button_row(engine::world& w, engine::game_object& box, Game_Manager& gm,
                std::initializer_list<row_button> buttons) {
    const float gap = 40;
    const float total = static_cast<float>(buttons.size()) * button_width +
                        static_cast<float>(buttons.size() - 1) * gap;
    float x = (dialogue_width - total) / 2;
    for (const auto& [caption, op, keys] : buttons) {
        auto& b = ui_button(w, box, op,
                            {x, dialogue_height - button_height - 40, button_width, button_height},
                            caption, op, velmaro::level_operation(gm, op));
        if (keys) {
            give_keys(w, b, *keys);
        }
        x += button_width + gap;
    }
}

// The lines of a result, top to bottom: a caption on the left, the figure on the right and,
// on the failed dialogue, a tick or a cross at the end.
constexpr float first_result_line = 160;
constexpr float result_line_step = 62;
constexpr float result_line_height = 56;
constexpr float result_caption_size = 36;
constexpr float result_figure_size = 40;
constexpr float result_caption_x = 50;
constexpr float result_caption_width = 290;
constexpr float result_figure_x = 340;
constexpr float result_figure_width = 460;
constexpr float result_mark_x = 815;
constexpr float restart_words_y = 532;

class result_lines {
public:
    result_lines(engine::world& w, engine::game_object& box) : w_(w), box_(box) {}

    engine::handle<engine::text> line(const std::string& name, const std::string& caption) {
        const float y = first_result_line + result_line_step * static_cast<float>(count_++);
        auto& row =
            ui_panel(w_, box_, name, {0, y, dialogue_width, result_line_height}, {0, 0, 0, 0});
        row_ = &row;
        ui_label(w_, row, name + " caption",
                 {result_caption_x, 0, result_caption_width, result_line_height}, caption,
                 result_caption_size, engine::text_align::left, palette::muted);
        auto& figure = ui_label(w_, row, name + " figure",
                                {result_figure_x, 0, result_figure_width, result_line_height}, "",
                                result_figure_size, engine::text_align::right);
        figure.bold = true;
        return &figure;
    }

    // A tick and a cross at the end of the last line; a check shows one of them.
    void marks(Game_Manager::object_ref& tick, Game_Manager::object_ref& cross, bool cross_first) {
        const rect mark{result_mark_x, 0, result_line_height, result_line_height};
        auto& t = ui_panel(w_, *row_, row_->name() + " tick", mark, palette::good);
        ui_label(w_, t, "tick mark", inside(mark), "\xE2\x9C\x93", mark_size);
        auto& c = ui_panel(w_, *row_, row_->name() + " cross", mark, palette::bad);
        ui_label(w_, c, "cross mark", inside(mark), "\xE2\x9C\x97", mark_size);
        t.set_active(false);
        c.set_active(cross_first);
        tick = &t;
        cross = &c;
    }

private:
    static rect inside(rect r) { return {0, 0, r.width, r.height}; }

    engine::world& w_;
    engine::game_object& box_;
    engine::game_object* row_ = nullptr;
    int count_ = 0;
};

// Where the driving HUD's pieces sit. The top-left banner (800x125) and the native ad (700x550
// at the bottom left) the ads place during a level stay clear, and the middle of the screen,
// where the camera holds the car, stays open.
namespace hud {
constexpr rect total{40, 150, 420, 200};
constexpr rect drift{830, 20, 580, 230};
constexpr rect wrong_way{510, 270, 900, 170};
constexpr rect lap{1430, 20, 330, 100};
constexpr rect place{1430, 140, 330, 100};
constexpr rect flags{1430, 260, 330, 100};
constexpr rect pause{1780, 40, small_button, small_button};
constexpr rect camera{1780, 180, small_button, small_button};
constexpr rect respawn{1780, 320, small_button, small_button};
// In the left column, away from the middle where any camera holds the car.
constexpr rect opponent_notice{40, 520, 420, 100};
constexpr rect speed{810, 950, 300, 100};
// Between the buttons on the right and the handbrake pad a touch screen shows above throttle
// and brake.
constexpr rect minimap{1630, 443, minimap_size, minimap_size};
// The objective panel shows over the HUD before the start, between the native ad, the total,
// the readouts on the right and the mini-map.
constexpr rect objective{(engine::layout_width - 690) / 2, 280, 690, 520};
// Under the drift total: the lap under way and the best so far.
constexpr rect lap_time{40, 370, 420, 130};
// Under the mini-map: whose record the ghost drives.
constexpr rect record{1630, 703, minimap_size, 90};
} // namespace hud

constexpr engine::color hud_box{0.05f, 0.06f, 0.09f, 0.8f};
constexpr engine::color warning_red{0.9f, 0.05f, 0.05f, 1};
constexpr engine::color minimap_ground{0.1f, 0.16f, 0.14f, 1};
constexpr engine::color dot_rim{0.02f, 0.02f, 0.02f, 1};
constexpr float readout_size = 60;
constexpr float wrong_way_size = 100;
constexpr float finish_notice_size = 32;

rect inside(rect r) {
    return {0, 0, r.width, r.height};
}

// A dot on the mini-map in its car's colour, ringed dark so it shows on the track's lines.
void add_minimap_dot(engine::world& w, engine::game_object& map, const std::string& name,
                     const map_projection& projection, engine::handle<engine::game_object> car) {
    auto& rim = ui_panel(w, map, name, {}, dot_rim, "circle");
    auto& marker = rim.add<minimap_marker>(projection, minimap_size, minimap_dot);
    marker.car = std::move(car);
    constexpr float inset = 4;
    marker.paint = ui_panel(w, rim, name + " paint",
                            {inset, inset, minimap_dot - 2 * inset, minimap_dot - 2 * inset},
                            palette::text, "circle")
                       .get<engine::image>();
}

void build_hud(engine::world& w, engine::game_object& canvas, Game_Manager& gm, const track& t,
               const engine::handle<engine::game_object>& ghost) {
    auto& hud = w.create("gamePlayDialogue", &canvas);
    hud.add<engine::ui_rect>(rect{0, 0, engine::layout_width, engine::layout_height});
    gm.gamePlayDialogue = &hud;
    auto& readout = hud.add<race_readout>();

    auto& total_box = ui_panel(w, hud, "total box", hud::total, hud_box);
    ui_label(w, total_box, "total caption", {0, 10, hud::total.width, 50}, "DRIFT TOTAL", 34,
             engine::text_align::center, palette::muted);
    gm.Totalskid_text =
        &ui_label(w, total_box, "Totalskid_text", {0, 60, hud::total.width, 80}, "0", 64);
    ui_label(w, total_box, "target", {0, 145, hud::total.width, 45},
             "target " + with_thousands(t.data.level.target_Skid_Points), 30,
             engine::text_align::center, palette::muted);

    // The drift counter: its backdrop, live count and combo, shown and hidden by the scoring.
    auto& drift = w.create("drift counter", &hud);
    drift.add<engine::ui_rect>(hud::drift);
    auto& bg = ui_panel(w, drift, "driftBg", inside(hud::drift), {0.1f, 0.05f, 0.2f, 0.6f});
    bg.set_active(false);
    gm.driftBg = &bg;
    auto& skid = ui_label(w, drift, "skid_text", {0, 10, hud::drift.width, 130}, "", drift_size);
    skid.bold = true;
    gm.skid_text = &skid;
    auto& combo = ui_label(w, drift, "comboText", {0, 145, hud::drift.width, 80}, "", 60,
                           engine::text_align::center, palette::accent);
    combo.bold = true;
    gm.comboText = &combo;
    constexpr float count_only_height = 150;
    drift.add<drift_backdrop_fit>(bg.get<engine::ui_rect>(), &combo, count_only_height);
    // Right of the count, which stays centred.
    auto& reason = ui_label(w, drift, "crash_reason_text",
                            {hud::drift.width - crash_reason_width, 40, crash_reason_width, 80}, "",
                            crash_reason_size, engine::text_align::right, engine::color::red());
    reason.bold = true;
    gm.crash_reason_text = &reason;

    auto& lap_box = ui_panel(w, hud, "lap box", hud::lap, hud_box);
    readout.lap = &ui_label(w, lap_box, "lap text", inside(hud::lap), "", readout_size);
    readout.lap->bold = true;
    if (gm.oppo_vehicles1) {
        auto& place_box = ui_panel(w, hud, "place box", hud::place, hud_box);
        readout.place = &ui_label(w, place_box, "place text", inside(hud::place), "", readout_size,
                                  engine::text_align::center, palette::accent);
        readout.place->bold = true;
        auto& notice = ui_panel(w, hud, "opponent finished", hud::opponent_notice, hud_box);
        auto& words = ui_label(w, notice, "opponent finished caption", inside(hud::opponent_notice),
                               "OPPONENT FINISHED", finish_notice_size, engine::text_align::center,
                               palette::accent);
        words.bold = true;
        notice.set_active(false);
        readout.opponent_notice = &notice;
    }
    auto& time_box = ui_panel(w, hud, "lap time box", hud::lap_time, hud_box);
    readout.lap_time = &ui_label(w, time_box, "lap time text", {0, 5, hud::lap_time.width, 70},
                                 "0:00.00", readout_size);
    readout.lap_time->bold = true;
    readout.best_lap = &ui_label(w, time_box, "best lap text", {0, 78, hud::lap_time.width, 45},
                                 "BEST -", 32, engine::text_align::center, palette::muted);
    auto& speed_box = ui_panel(w, hud, "speed box", hud::speed, hud_box);
    readout.speed = &ui_label(w, speed_box, "speed text", inside(hud::speed), "", readout_size);

    if (t.data.level.current_Level_Type == velmaro::LevelType::flagCollection) {
        auto& flags = ui_panel(w, hud, "flag box", hud::flags, hud_box);
        ui_label(w, flags, "flag caption", {0, 2, hud::flags.width, 34},
                 "FLAGS  \xC2\xB7  " + std::to_string(velmaro::flags_needed) + " NEEDED", 26,
                 engine::text_align::center, palette::muted);
        ui_label(w, flags, "Totalflagtext", {20, 34, 140, 64}, "0", 56, engine::text_align::right,
                 palette::accent);
        ui_label(w, flags, "flag total", {170, 34, 140, 64},
                 "/ " + std::to_string(t.data.flags.size()), 44, engine::text_align::left,
                 palette::muted);
    }
    ui_button(w, hud, "pause", hud::pause, "II", "onPauseClick",
              velmaro::level_operation(gm, "onPauseClick"), "", palette::button_alt);
    ui_button(w, hud, "camera", hud::camera, "CAM", "switch_Camera",
              velmaro::level_operation(gm, "switch_Camera"), "", palette::button_alt)
        .shortcut = engine::key::camera;
    ui_button(w, hud, "respawn", hud::respawn, "R", "respawn_vehicle",
              velmaro::level_operation(gm, "respawn_vehicle"), "", palette::button_alt)
        .shortcut = engine::key::respawn;

    // Large, opaque and high above the car, where it cannot hide the car it warns about.
    auto& warning = w.create("wrongway", &hud);
    warning.add<engine::ui_rect>(hud::wrong_way);
    auto& picture = warning.add<engine::image>(warning_red, "rounded");
    auto& blink = warning.add<engine::animator>();
    picture.set_enabled(false);
    blink.set_enabled(false);
    auto& caption = ui_label(w, warning, "wrongway caption", inside(hud::wrong_way), "WRONG WAY",
                             wrong_way_size);
    caption.bold = true;
    caption.object().add<caption_follows_image>(&picture);

    auto& minimap = ui_panel(w, hud, "map", hud::minimap, minimap_ground, "track:" + t.data.scene);
    gm.map = &minimap;
    const map_projection projection(t);
    if (ghost) {
        add_minimap_dot(w, minimap, "ghost dot", projection, ghost);
    }
    if (gm.oppo_vehicles1) {
        add_minimap_dot(w, minimap, "opponent dot", projection, gm.oppo_vehicles1);
    }
    add_minimap_dot(w, minimap, "player dot", projection, {});
}

void build_objective(engine::world& w, engine::game_object& canvas, Game_Manager& gm,
                     const track& t) {
    auto& box =
        dialogue(w, canvas, "game_Objective_obj", "OBJECTIVE", palette::accent, hud::objective);
    gm.game_Objective_obj = box.parent();
    // The same words as the level's card and tile.
    const std::string objective = objective_words(t.data.level, t.data.flags.size());
    constexpr float margin = 40;
    constexpr float tap_width = 420;
    constexpr float tap_height = 110;
    gm.Game_Objective_Text =
        &ui_label(w, box, "Game_Objective_Text",
                  {margin, 130, hud::objective.width - 2 * margin, 220}, objective, 44);
    auto& go = ui_button(w, box, "Tap_ToContinue",
                         {(hud::objective.width - tap_width) / 2,
                          hud::objective.height - tap_height - margin, tap_width, tap_height},
                         "TAP TO CONTINUE", "Tap_ToContinue",
                         velmaro::level_operation(gm, "Tap_ToContinue"));
    give_keys(w, go, button_keys::confirm);
    go.object().set_active(false);
    box.add<reveal_when_car_ready>(&go.object());
}

void build_pause(engine::world& w, engine::game_object& canvas, Game_Manager& gm) {
    auto& box = dialogue(w, canvas, "pauseDialogue", "PAUSED", palette::text);
    gm.pauseDialogue = box.parent();
    button_row(w, box, gm,
               {{"RESUME", "onResumeClick", button_keys::confirm_and_back},
                {"RESTART", "onRestartClick", {}},
                {"MENU", "onMenuClick", {}}});
    box.parent()->set_active(false);
}

// What the level asked and what the run reached: the drift total against the target, the
// place and the gap at the line where there is an opponent, the flags where there are flags,
// each lap's time and the best, and the cash the run earned. The failed dialogue marks each
// part of the objective; its marks start out as what fails a level of this kind.
result_sheet& build_result_lines(engine::world& w, engine::game_object& box, Game_Manager& gm,
                                 const track& t, run_watch& watch, bool with_marks) {
    const velmaro::LevelType type = t.data.level.current_Level_Type;
    const bool race = gm.oppo_vehicles1.get() != nullptr;
    auto& sheet = box.add<result_sheet>();
    sheet.watch = &watch;
    sheet.flag_count = t.data.flags.size();
    result_lines lines(w, box);
    sheet.drift = lines.line("result drift", "DRIFT TOTAL");
    if (with_marks) {
        lines.marks(gm.drift_points_tick, gm.drift_points_cross, true);
    }
    if (race) {
        sheet.place = lines.line("result place", "POSITION");
        if (with_marks) {
            lines.marks(gm.position_tick, gm.position_cross, true);
        }
    }
    if (type == velmaro::LevelType::flagCollection) {
        sheet.flags = lines.line("result flags", "FLAGS");
        if (with_marks) {
            lines.marks(gm.flag_tick, gm.flag_cross, true);
        }
    }
    sheet.laps = lines.line("result laps", "LAP TIMES");
    sheet.best_lap = lines.line("result best lap", "BEST LAP");
    sheet.cash = lines.line("result cash", "CASH EARNED");
    return sheet;
}

void build_complete(engine::world& w, engine::game_object& canvas, Game_Manager& gm, const track& t,
                    run_watch& watch) {
    auto& box = dialogue(w, canvas, "completeDialogue", "LEVEL COMPLETE", palette::good);
    gm.completeDialogue = box.parent();
    ui_unsaved_notice(w, box, "completeDialogue unsaved", unsaved_notice_area, notice_size);
    build_result_lines(w, box, gm, t, watch, false);
    // Both restarts of this dialogue load the level afresh.
    button_row(w, box, gm,
               {{"NEXT", "onNextClick", button_keys::confirm},
                {"PLAY AGAIN", "onRestartLevel", {}},
                {"MENU", "onMenuClick", button_keys::back}});
    box.parent()->set_active(false);
}

void build_failed(engine::world& w, engine::game_object& canvas, Game_Manager& gm, const track& t,
                  run_watch& watch) {
    auto& box = dialogue(w, canvas, "failedDialogue", "LEVEL FAILED", palette::bad);
    gm.failedDialogue = box.parent();
    ui_unsaved_notice(w, box, "failedDialogue unsaved", unsaved_notice_area, notice_size);
    build_result_lines(w, box, gm, t, watch, true);
    ui_label(w, box, "restart words", {0, restart_words_y, dialogue_width, 44},
             "RETRY starts again here at once  \xC2\xB7  RELOAD loads the level afresh", 26,
             engine::text_align::center, palette::muted);
    button_row(w, box, gm,
               {{"RETRY", "onRestartClick", button_keys::confirm},
                {"RELOAD", "onRestartLevel", {}},
                {"MENU", "onMenuClick", button_keys::back}});
    box.parent()->set_active(false);
}

void build_respawn(engine::world& w, engine::game_object& canvas, Game_Manager& gm) {
    auto& box = dialogue(w, canvas, "respawnDialogue", "STUCK?", palette::text);
    gm.respawnDialogue = box.parent();
    gm.watch_video_text =
        &ui_label(w, box, "watch_video_text", {60, 170, dialogue_width - 120, 90}, "Respawn", 50);
    gm.loading_text = &ui_label(w, box, "loading_text", {60, 280, dialogue_width - 120, 80}, "", 44,
                                engine::text_align::center, palette::accent);
    const rect choice{(dialogue_width - 420) / 2, dialogue_height - 150, 420, 110};
    auto& respawn = ui_button(w, box, "respawn_Button", choice, "RESPAWN", "Revive_chance",
                              velmaro::level_operation(gm, "Revive_chance"));
    give_keys(w, respawn, button_keys::confirm);
    gm.respawn_Button = &respawn.object();
    gm.watchVideo_Button =
        &give_keys(w,
                   ui_button(w, box, "watchVideo_Button", choice, "WATCH VIDEO",
                             "watch_videoTo_Revice",
                             velmaro::level_operation(gm, "watch_videoTo_Revice")),
                   button_keys::confirm)
             .object();
    // Back to driving where the car is.
    give_keys(w,
              ui_button(w, box, "close",
                        {dialogue_width - small_button - 30, 30, small_button, small_button}, "X",
                        "close_respawn_dialogue",
                        velmaro::level_operation(gm, "close_respawn_dialogue"), "",
                        palette::button_alt),
              button_keys::back);
    box.parent()->set_active(false);
}

void build_loading(engine::world& w, engine::game_object& canvas, Game_Manager& gm) {
    auto& panel =
        ui_panel(w, canvas, "loading_panel", {0, 0, engine::layout_width, engine::layout_height},
                 {0.03f, 0.03f, 0.05f, 1});
    panel.get<engine::image>()->blocks_pointer = true;
    ui_label(w, panel, "loading caption", {0, 420, engine::layout_width, 100}, "LOADING", 64);
    auto& bar = ui_slider(w, panel, "loading bar", {460, 560, 1000, 40});
    panel.set_active(false);
    auto& loading = panel.add<velmaro::Loading_Level>();
    loading.loadingSlider = &bar;
    gm.loading_panel = &panel;
}

} // namespace

void build_level_ui(engine::world& w, Game_Manager& gm, const track& t,
                    const engine::handle<engine::game_object>& ghost,
                    const std::string& record_holder) {
    auto& canvas = ui_canvas(w, "Canvas");
    auto& watch = canvas.add<run_watch>();
    build_hud(w, canvas, gm, t, ghost);
    if (ghost && !record_holder.empty()) {
        auto& box = ui_panel(w, *gm.gamePlayDialogue, "record box", hud::record, hud_box);
        ui_label(w, box, "record caption", {0, 4, hud::record.width, 34}, "RACING THE RECORD", 22,
                 engine::text_align::center, palette::muted);
        ui_label(w, box, "record holder", {0, 38, hud::record.width, 48}, record_holder, 36,
                 engine::text_align::center, palette::accent)
            .bold = true;
    }
    build_objective(w, canvas, gm, t);
    build_pause(w, canvas, gm);
    build_complete(w, canvas, gm, t, watch);
    build_failed(w, canvas, gm, t, watch);
    build_respawn(w, canvas, gm);
    build_loading(w, canvas, gm);
}

} // namespace content
