/*
 * Builds the user interface of one level under a single canvas: the driving display, five
 * dialogues and a loading panel. The builders store the widgets that change during play in
 * Game_Manager's fields, and buttons get their action from level_operation, looked up by the
 * operation's name. A dialogue is a full-size shade with a box inside it; gm holds the shade, so
 * switching that one object shows or hides the whole dialogue. The driving display and the
 * objective are left showing, while the other dialogues and the loading panel are hidden once
 * built. The manager's opponent car has to be set before the build, because the minimap reads it
 * just once.
 */
#include "content/level_ui.hpp"

#include "content/minimap_marker.hpp"
#include "content/ui_kit.hpp"
#include "content/unsaved_notice.hpp"
#include "game/flow/loading_level.hpp"
#include "game/level_play/level_operations.hpp"

#include <string>

namespace content {

namespace {

using engine::rect;
using velmaro::Game_Manager;

constexpr float dialogue_width = 900;
constexpr float dialogue_height = 640;
// Right of the native ad (700 layout units wide at the bottom left) that the pause and the
// result dialogues show beside them, so the ad never covers a dialogue's buttons.
constexpr float native_ad_width = 700;
// The box starts at 700 + 80 = 780 and ends at 780 + 900 = 1680, which leaves 80 units clear of
// the ad.
constexpr float dialogue_x = native_ad_width + 80;
constexpr float dialogue_y = (engine::layout_height - dialogue_height) / 2;
// Three buttons are the most that fit one row: with 40 between them they take 860 of the
// dialogue's 900, while a fourth would need 1160.
constexpr float button_width = 260;
constexpr float button_height = 96;
constexpr float small_button = 110;
constexpr float title_size = 64;
constexpr float figure_size = 52;
constexpr float drift_size = 96;
constexpr float mark_size = 56;
constexpr float notice_size = 34;
// Under a dialogue's title: a failed save is told in the result dialogues.
constexpr rect unsaved_notice_area{0, 105, dialogue_width, 45};
constexpr float minimap_size = 320;
constexpr float minimap_dot = 22;

// Shows its target once the level play controller has placed the player's car and holds it
// behind the objective panel (its "count_down" runs): a tap any sooner would leave the car to
// be frozen after the engines started.
class reveal_when_car_ready : public engine::component {
public:
    explicit reveal_when_car_ready(engine::handle<engine::game_object> target)
        : target_(std::move(target)) {}

    // Polls until the manager exists, its routine runs and the target is still hidden, then shows
    // the target. The tests go from left to right, so neither the manager nor the target is used
    // before it is known to be there.
    void update() override {
        auto* gm = Game_Manager::instance.get();
        if (gm != nullptr && gm->is_routine_running("count_down") && target_ &&
            !target_->active_self()) {
            target_->set_active(true);
            // Switching itself off makes the reveal happen once; if the target is hidden again
            // later, this component does not bring it back.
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

    // Sits on the caption's own object and copies the picture's enabled state to the text in each
    // call. An empty picture handle counts as hidden, so the words cannot outlast a picture that
    // is gone.
    void late_update() override {
        if (auto* caption = get<engine::text>()) {
            caption->set_enabled(picture_ && picture_->enabled());
        }
    }

private:
    engine::handle<engine::image> picture_;
};

// Creates the shade under the given name and returns the box inside it, not the shade. Callers
// place their widgets in the box's own coordinates, from 0 to 900 across and 0 to 640 down, and
// reach the shade through box.parent() to register or hide the dialogue.
engine::game_object& dialogue(engine::world& w, engine::game_object& canvas,
                              const std::string& name, const std::string& title,
                              engine::color title_colour) {
    auto& shade = ui_panel(w, canvas, name, {0, 0, engine::layout_width, engine::layout_height},
                           palette::dim);
    auto& box = ui_panel(w, shade, name + " box",
                         {dialogue_x, dialogue_y, dialogue_width, dialogue_height});
    auto& t = ui_label(w, box, name + " title", {0, 30, dialogue_width, 80}, title, title_size,
                       engine::text_align::center, title_colour);
    t.bold = true;
    return box;
}

// Buttons across the bottom of a dialogue box, left to right.
void button_row(engine::world& w, engine::game_object& box, Game_Manager& gm,
                std::initializer_list<std::pair<const char*, const char*>> buttons) {
    const float gap = 40;
    // The row is centred from its total width. Three buttons take 3 * 260 + 2 * 40 = 860, so x
    // starts at (900 - 860) / 2 = 20 and the next two stand at 320 and 620.
    const float total = static_cast<float>(buttons.size()) * button_width +
                        static_cast<float>(buttons.size() - 1) * gap;
    float x = (dialogue_width - total) / 2;
    for (const auto& [caption, op] : buttons) {
        // The operation's name also names the button object, so two buttons in a row with the same
        // operation would share a name. The top edge is at 640 - 96 - 40 = 504, and a dialogue's
        // other content has to end above that.
        ui_button(w, box, op,
                  {x, dialogue_height - button_height - 40, button_width, button_height}, caption,
                  op, velmaro::level_operation(gm, op));
        x += button_width + gap;
    }
}

// A line of the result: its caption and a tick and a cross, one of which a check shows.
void result_mark(engine::world& w, engine::game_object& box, const std::string& caption, float y,
                 Game_Manager::object_ref& tick, Game_Manager::object_ref& cross,
                 bool cross_first) {
    ui_label(w, box, caption, {120, y, 520, 70}, caption, 44, engine::text_align::left);
    // Tick and cross fill the same square at x 680, so at most one of them should be active at a
    // time.
    auto& t = ui_panel(w, box, caption + " tick", {680, y, 70, 70}, palette::good);
    ui_label(w, t, "tick mark", {0, 0, 70, 70}, "\xE2\x9C\x93", mark_size);
    auto& c = ui_panel(w, box, caption + " cross", {680, y, 70, 70}, palette::bad);
    ui_label(w, c, "cross mark", {0, 0, 70, 70}, "\xE2\x9C\x97", mark_size);
    // The tick starts hidden in each row. With cross_first false the cross is hidden too, and the
    // row shows its caption without a verdict until one of them is switched on.
    t.set_active(false);
    c.set_active(cross_first);
    // The references are the manager's own fields, so these assignments are what lets a later
    // check reach the two marks.
    tick = &t;
    cross = &c;
}

// Builds what stays on screen while driving. The root object is registered as gamePlayDialogue and
// left active; the parts that come and go are hidden one by one further down.
void build_hud(engine::world& w, engine::game_object& canvas, Game_Manager& gm, const track& t) {
    auto& hud = w.create("gamePlayDialogue", &canvas);
    hud.add<engine::ui_rect>(rect{0, 0, engine::layout_width, engine::layout_height});
    gm.gamePlayDialogue = &hud;

    // Below the top-left banner the ads place during play.
    auto& total_box = ui_panel(w, hud, "total box", {40, 150, 420, 150});
    ui_label(w, total_box, "total caption", {0, 10, 420, 50}, "DRIFT TOTAL", 34,
             engine::text_align::center, palette::muted);
    gm.Totalskid_text = &ui_label(w, total_box, "Totalskid_text", {0, 60, 420, 80}, "0", 64);
    // The y of 150 equals the box's height, so the target stands just under the panel rather than
    // in it. It is written once, since the target is fixed for the level.
    ui_label(w, total_box, "target", {0, 150, 420, 40},
             "target " + std::to_string(t.data.level.target_Skid_Points), 30,
             engine::text_align::center, palette::muted);

    auto& bg = ui_panel(w, hud, "driftBg", {660, 30, 600, 230}, {0.1f, 0.05f, 0.2f, 0.6f});
    // Just the background is switched off. The drift and combo texts are its siblings, not its
    // children, so hiding it does not hide them; they show nothing at first because their text is
    // empty.
    bg.set_active(false);
    gm.driftBg = &bg;
    auto& skid = ui_label(w, hud, "skid_text", {660, 40, 600, 130}, "", drift_size);
    skid.bold = true;
    gm.skid_text = &skid;
    auto& combo = ui_label(w, hud, "comboText", {660, 170, 600, 80}, "", 60,
                           engine::text_align::center, palette::accent);
    combo.bold = true;
    gm.comboText = &combo;

    // The counter exists in flag levels alone, so code that updates it has to allow for its
    // absence. Unlike the drift total, its label is not stored in gm here.
    if (t.data.level.current_Level_Type == level_type::flagCollection) {
        auto& flags = ui_panel(w, hud, "flag box", {1400, 40, 300, 110});
        ui_label(w, flags, "flag caption", {20, 0, 140, 110}, "FLAGS", 34, engine::text_align::left,
                 palette::muted);
        ui_label(w, flags, "Totalflagtext", {150, 0, 130, 110}, "0", 64, engine::text_align::right,
                 palette::accent);
    }
    // The three buttons on the right are 110 high and start 140 apart, at 40, 180 and 320, which
    // leaves 30 between them.
    ui_button(w, hud, "pause", {1780, 40, small_button, small_button}, "II", "onPauseClick",
              velmaro::level_operation(gm, "onPauseClick"), "", palette::button_alt);
    // The shortcut is set on the button that ui_button returns, so the key belongs to the same
    // button as the tap and needs no operation of its own.
    ui_button(w, hud, "camera", {1780, 180, small_button, small_button}, "CAM", "switch_Camera",
              velmaro::level_operation(gm, "switch_Camera"), "", palette::button_alt)
        .shortcut = engine::key::camera;
    ui_button(w, hud, "respawn", {1780, 320, small_button, small_button}, "R", "respawn_vehicle",
              velmaro::level_operation(gm, "respawn_vehicle"), "", palette::button_alt)
        .shortcut = engine::key::respawn;

    auto& warning = w.create("wrongway", &hud);
    warning.add<engine::ui_rect>(rect{660, 420, 600, 180});
    auto& picture = warning.add<engine::image>(palette::bad, "rounded");
    auto& blink = warning.add<engine::animator>();
    // The picture and the animator are switched off, not the object that holds them. The caption
    // label is not disabled here: caption_follows_image takes its state from the picture.
    picture.set_enabled(false);
    blink.set_enabled(false);
    auto& caption = ui_label(w, warning, "wrongway caption", {0, 0, 600, 180}, "WRONG WAY", 84);
    caption.bold = true;
    caption.object().add<caption_follows_image>(&picture);

    // The map's picture is chosen by the scene name, and the projection below is made from the
    // same track, so the dots and the drawing describe one course.
    auto& minimap = ui_panel(w, hud, "map", {1560, 720, minimap_size, minimap_size},
                             {0, 0, 0, 0.45f}, "track:" + t.data.scene);
    gm.map = &minimap;
    const map_projection projection(t);
    // Read once, while building: an opponent given to gm after this point gets no dot. A level
    // without an opponent simply skips it.
    if (gm.oppo_vehicles1) {
        auto& opponent_dot = ui_panel(w, minimap, "opponent dot", {}, palette::bad, "circle");
        opponent_dot.add<minimap_marker>(projection, minimap_size, minimap_dot).car =
            gm.oppo_vehicles1;
    }
    // The player's marker is left without an explicit car, unlike the opponent's. Both dots start
    // with an empty rectangle and hand the map and dot sizes to their marker.
    auto& player_dot = ui_panel(w, minimap, "player dot", {}, palette::button, "circle");
    player_dot.add<minimap_marker>(projection, minimap_size, minimap_dot);
}

// This dialogue is not hidden at the end, so the level opens with it in front of the driving
// display.
void build_objective(engine::world& w, engine::game_object& canvas, Game_Manager& gm,
                     const track& t) {
    auto& box = dialogue(w, canvas, "game_Objective_obj", "OBJECTIVE", palette::accent);
    gm.game_Objective_obj = box.parent();
    std::string objective;
    const auto& level = t.data.level;
    // The sentence states what the level asks for: with a target of 5000 and 3 laps, a SimpleDrift
    // level reads "Score 5000 drift points in 3 laps". The text starts empty, so a new kind of
    // level needs its own case here or the panel shows no objective.
    switch (level.current_Level_Type) {
    case level_type::SimpleDrift:
        objective = "Score " + std::to_string(level.target_Skid_Points) + " drift points in " +
                    std::to_string(level.total_Laps) + " laps";
        break;
    case level_type::Opponent_AndDrift:
        objective = "Beat the opponent over " + std::to_string(level.total_Laps) +
                    " laps and score " + std::to_string(level.target_Skid_Points) + " points";
        break;
    case level_type::flagCollection:
        // The lap count is not used here, and the 8 and 12 are plain words in the text. They have
        // to be changed by hand if the number of flags or the number needed changes.
        objective = "Finish the lap first, score " + std::to_string(level.target_Skid_Points) +
                    " points and collect 8 of the 12 flags";
        break;
    }
    gm.Game_Objective_Text = &ui_label(w, box, "Game_Objective_Text",
                                       {60, 170, dialogue_width - 120, 260}, objective, 46);
    auto& go = ui_button(
        w, box, "Tap_ToContinue", {(dialogue_width - 420) / 2, dialogue_height - 150, 420, 110},
        "TAP TO CONTINUE", "Tap_ToContinue", velmaro::level_operation(gm, "Tap_ToContinue"));
    go.is_default = true;
    // Hidden until the component added below finds the countdown running. That component sits on
    // the box, which is left active, and not on the button it has to wake.
    go.object().set_active(false);
    box.add<reveal_when_car_ready>(&go.object());
}

void build_pause(engine::world& w, engine::game_object& canvas, Game_Manager& gm) {
    auto& box = dialogue(w, canvas, "pauseDialogue", "PAUSED", palette::text);
    gm.pauseDialogue = box.parent();
    // RESTART here and RETRY after a failure use onRestartClick, while REPLAY and RELOAD use
    // onRestartLevel. They are separate operations, so the captions cannot be swapped freely.
    button_row(
        w, box, gm,
        {{"RESUME", "onResumeClick"}, {"RESTART", "onRestartClick"}, {"MENU", "onMenuClick"}});
    // Hiding the shade takes the box and its buttons with it; hiding the box alone would leave the
    // screen dimmed.
    box.parent()->set_active(false);
}

void build_complete(engine::world& w, engine::game_object& canvas, Game_Manager& gm,
                    const track& t) {
    auto& box = dialogue(w, canvas, "completeDialogue", "LEVEL COMPLETE", palette::good);
    gm.completeDialogue = box.parent();
    // The notice takes the strip from y 105 to 150, between the title and the first row of figures
    // at 150.
    ui_unsaved_notice(w, box, "completeDialogue unsaved", unsaved_notice_area, notice_size);
    ui_label(w, box, "drift caption", {120, 150, 400, 70}, "Drift points", 44,
             engine::text_align::left, palette::muted);
    // The figures are created empty and kept in gm, to be filled in when there is a result to
    // show.
    gm.Current_Skid_Points = &ui_label(w, box, "Current_Skid_Points", {480, 150, 300, 70}, "",
                                       figure_size, engine::text_align::right);
    ui_label(w, box, "cash caption", {120, 240, 400, 70}, "Cash", 44, engine::text_align::left,
             palette::muted);
    // The field behind the "Cash" line is Total_Skid_Points, and the one behind "Drift points" is
    // Current_Skid_Points. Go by the captions when deciding which amount belongs in which.
    gm.Total_Skid_Points = &ui_label(w, box, "Total_Skid_Points", {480, 240, 300, 70}, "",
                                     figure_size, engine::text_align::right, palette::accent);
    // Rows are 90 apart, so the flags take the third one at 330 and end at 400, clear of the
    // buttons at 504. On other levels the field is not set here, so its users have to check it.
    if (t.data.level.current_Level_Type == level_type::flagCollection) {
        ui_label(w, box, "flags caption", {120, 330, 400, 70}, "Flags", 44,
                 engine::text_align::left, palette::muted);
        gm.flagCollected_text_Completed =
            &ui_label(w, box, "flagCollected_text_Completed", {480, 330, 300, 70}, "", figure_size,
                      engine::text_align::right);
    }
    button_row(w, box, gm,
               {{"NEXT", "onNextClick"}, {"REPLAY", "onRestartLevel"}, {"MENU", "onMenuClick"}});
    box.parent()->set_active(false);
}

// Lists the three requirements one under another, whatever the kind of level, so the manager's
// tick and cross fields are set in every case. The flag count below them is the part that depends
// on the kind.
void build_failed(engine::world& w, engine::game_object& canvas, Game_Manager& gm, const track& t) {
    auto& box = dialogue(w, canvas, "failedDialogue", "LEVEL FAILED", palette::bad);
    gm.failedDialogue = box.parent();
    ui_unsaved_notice(w, box, "failedDialogue unsaved", unsaved_notice_area, notice_size);
    const level_type type = t.data.level.current_Level_Type;
    // Before a check sets them, the marks say what fails a level of this kind.
    result_mark(w, box, "Drift target", 160, gm.drift_points_tick, gm.drift_points_cross, true);
    // A SimpleDrift level starts with a cross on the drift target alone, Opponent_AndDrift adds
    // one here, and flagCollection starts with all three.
    result_mark(w, box, "Race position", 250, gm.position_tick, gm.position_cross,
                type != level_type::SimpleDrift);
    result_mark(w, box, "Flags", 340, gm.flag_tick, gm.flag_cross,
                type == level_type::flagCollection);
    if (type == level_type::flagCollection) {
        // The last mark ends at 410 and the buttons begin at 504, so the count fits between them,
        // from 420 to 480.
        gm.flagCollected_text = &ui_label(w, box, "flagCollected_text", {480, 420, 300, 60}, "", 44,
                                          engine::text_align::right);
    }
    button_row(
        w, box, gm,
        {{"RETRY", "onRestartClick"}, {"RELOAD", "onRestartLevel"}, {"MENU", "onMenuClick"}});
    box.parent()->set_active(false);
}

void build_respawn(engine::world& w, engine::game_object& canvas, Game_Manager& gm) {
    auto& box = dialogue(w, canvas, "respawnDialogue", "STUCK?", palette::text);
    gm.respawnDialogue = box.parent();
    gm.watch_video_text =
        &ui_label(w, box, "watch_video_text", {60, 170, dialogue_width - 120, 90}, "Respawn", 50);
    gm.loading_text = &ui_label(w, box, "loading_text", {60, 280, dialogue_width - 120, 80}, "", 44,
                                engine::text_align::center, palette::accent);
    // Both buttons below use this one rectangle, so just one of them should be visible at a time.
    // Neither is hidden here; the choice is made through the two button fields in gm.
    const rect choice{(dialogue_width - 420) / 2, dialogue_height - 150, 420, 110};
    auto& respawn = ui_button(w, box, "respawn_Button", choice, "RESPAWN", "Revive_chance",
                              velmaro::level_operation(gm, "Revive_chance"));
    // Of the two overlapping buttons, this is the one marked as the dialogue's default.
    respawn.is_default = true;
    gm.respawn_Button = &respawn.object();
    gm.watchVideo_Button =
        &ui_button(w, box, "watchVideo_Button", choice, "WATCH VIDEO", "watch_videoTo_Revice",
                   velmaro::level_operation(gm, "watch_videoTo_Revice"))
             .object();
    box.parent()->set_active(false);
}

void build_loading(engine::world& w, engine::game_object& canvas, Game_Manager& gm) {
    auto& panel =
        ui_panel(w, canvas, "loading_panel", {0, 0, engine::layout_width, engine::layout_height},
                 {0.03f, 0.03f, 0.05f, 1});
    ui_label(w, panel, "loading caption", {0, 420, engine::layout_width, 100}, "LOADING", 64);
    auto& bar = ui_slider(w, panel, "loading bar", {460, 560, 1000, 40});
    // The panel is hidden before the loading component is added, and gm receives it last, when the
    // slider is already connected. Nothing can therefore show it through gm while the component
    // has no bar.
    panel.set_active(false);
    auto& loading = panel.add<velmaro::Loading_Level>();
    loading.loadingSlider = &bar;
    gm.loading_panel = &panel;
}

} // namespace

// Call it after the opponent, if there is one, has been stored in gm. Each call makes a new canvas
// and points the manager's fields at the new widgets.
void build_level_ui(engine::world& w, Game_Manager& gm, const track& t) {
    auto& canvas = ui_canvas(w, "Canvas");
    build_hud(w, canvas, gm, t);
    build_objective(w, canvas, gm, t);
    build_pause(w, canvas, gm);
    build_complete(w, canvas, gm, t);
    build_failed(w, canvas, gm, t);
    build_respawn(w, canvas, gm);
    build_loading(w, canvas, gm);
}

} // namespace content
