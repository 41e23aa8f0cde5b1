/*
 * Takes one request for a level's record from a button press to a loaded level, in steps spread
 * over several frames. Race_Record asks for the leaderboard's top, got_top picks the first row and
 * asks for its replay, and got_run stores the bytes, which update hands to check in a later frame.
 * A set asked_level_ marks a request in progress, and the counter asked_ tells a current reply
 * from a stale one. Each refused step ends in fail, which logs the reason, drops the request and
 * leaves the reason on the status line.
 */
#include "content/scenes/record_race.hpp"

#include "content/ghost/record_ghost.hpp"
#include "content/ghost/record_run.hpp"
#include "content/tracks/track.hpp"
#include "content/ui/front_widgets.hpp"
#include "content/ui/level_lock_look.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "game/level_select/unlock_table.hpp"
#include "game/progress/data_utility.hpp"

namespace content {

namespace {

// Beside the card's play button, and the line under both.
constexpr engine::rect race_area{1250, 850, 440, 100};
// The button above ends at 850 + 100 = 950, so 30 units stay free before this line.
constexpr engine::rect status_area{0, 980, engine::layout_width, 60};
constexpr float status_size = 34;
constexpr engine::color on_accent{0.1f, 0.1f, 0.12f, 1};

// The lookup may find no client, so null counts as offline, the same as a client that is switched
// off.
bool online(const engine::world& w) {
    const velmaro::online_scores* client = velmaro::find_online_scores(w);
    return client != nullptr && client->enabled();
}

} // namespace

void record_race::update() {
    // Set again in each update, so the button follows a change in the online setting while the
    // panel is open.
    button->set_active(online(world()));
    // The reply is for the level asked about, not the one now shown. Asking on level 3 and turning
    // to level 4 drops the request here, before the check below could load anything.
    if (asked_level_ && *asked_level_ != velmaro::Data_Utility::_Current_Level) {
        forget();
        status->value.clear();
    }
    // Strictly greater: a run that arrives in frame 200 is checked in frame 201 at the earliest,
    // even if this update comes later in frame 200.
    if (to_check_ && services().frame_count() > said_at_frame_) {
        check();
    }
}

void record_race::Race_Record() {
    const int level = velmaro::Data_Utility::_Current_Level;
    velmaro::online_scores* client = velmaro::find_online_scores(world());
    // A second press during a request does nothing, and so does a press on a level that is not
    // unlocked. The null test must come before enabled().
    if (busy() || client == nullptr || !client->enabled() ||
        velmaro::unlock_entry(level) != velmaro::level_unlocked) {
        return;
    }
    // The callback keeps its own copy of this number. If forget or a newer request has moved
    // asked_ on, from 5 to 6 say, the reply carrying 5 is ignored.
    const int asked = ++asked_;
    asked_level_ = level;
    say("LOOKING FOR THE RECORD...");
    client->request_top(track_scene_name(level), [self = engine::handle<record_race>(this),
                                                  asked](const velmaro::leaderboard_view& view) {
        // The handle is resolved when the reply comes, as the component may be gone by then.
        if (record_race* r = self.get(); r != nullptr && r->asked_ == asked) {
            r->got_top(view, asked);
        }
    });
}

void record_race::got_top(const velmaro::leaderboard_view& view, int asked) {
    if (!view.error.empty()) {
        fail("The record could not be fetched: " + view.error);
        return;
    }
    if (view.top.empty()) {
        fail("No record on this level yet");
        return;
    }
    // Looked up afresh, since the client found in Race_Record may no longer be there when the
    // reply arrives.
    velmaro::online_scores* client = velmaro::find_online_scores(world());
    if (client == nullptr) {
        fail("The record could not be fetched: online scores are off");
        return;
    }
    const velmaro::leaderboard_row& record = view.top.front();
    holder_ = record.name;
    // asked_level_ holds a value here because forget also moves asked_, which stops a late reply
    // in the lambda. at() throws if level_types has no entry for the level.
    const auto type = level_types.at(static_cast<std::size_t>(*asked_level_));
    claimed_value_ = record.value(objective_of(type));
    say("DOWNLOADING " + holder_ + "'S RECORD...");
    client->request_replay(record.run_id, [self = engine::handle<record_race>(this),
                                           asked](std::optional<std::vector<std::uint8_t>> bytes) {
        if (record_race* r = self.get(); r != nullptr && r->asked_ == asked) {
            r->got_run(std::move(bytes));
        }
    });
}

void record_race::got_run(std::optional<std::vector<std::uint8_t>> bytes) {
    if (!bytes) {
        fail("The record could not be downloaded");
        return;
    }
    to_check_ = std::move(bytes);
    // The check drives the whole run again: the line says so in a frame of its own first.
    say("CHECKING " + holder_ + "'S RECORD...");
}

void record_race::check() {
    const int level = *asked_level_;
    // The bytes are moved out before the reset, so to_check_ is empty and the same download cannot
    // be checked twice.
    const std::vector<std::uint8_t> bytes = std::move(*to_check_);
    to_check_.reset();
    const std::string scene = track_scene_name(level);
    record_check checked = check_record_run(
        bytes, {scene, level_types.at(static_cast<std::size_t>(level)), claimed_value_},
        world().log(), setup);
    if (!checked.path) {
        fail("Record refused: " + checked.refusal);
        return;
    }
    // The checked path must be stored before Load_level below, as it is meant for the next load.
    keep_record_for_next_load(world(), {scene, holder_, std::move(*checked.path)});
    forget();
    status->value.clear();
    screen->Load_level();
}

void record_race::say(const std::string& what) {
    status->value = what;
    said_at_frame_ = services().frame_count();
}

void record_race::fail(const std::string& why) {
    world().log().warning("RACE THE RECORD: " + why);
    forget();
    status->value = why;
}

void record_race::forget() {
    // Moving the counter on is what cancels a request already sent: its callback still runs but no
    // longer matches.
    ++asked_;
    asked_level_.reset();
    to_check_.reset();
}

record_race& build_record_race(engine::world& w, engine::game_object& panel,
                               velmaro::Level_Screen& screen, game_setup setup,
                               std::vector<velmaro::LevelType> level_types) {
    auto& race = panel.add<record_race>();
    const engine::handle<record_race> r(&race);
    race.screen = &screen;
    race.setup = setup;
    race.level_types = std::move(level_types);
    // The click handler captures a handle by value, not the local reference, because it runs long
    // after this function has returned.
    auto& b = ui_button(
        w, panel, "Race Record", race_area, "RACE THE RECORD", "Race_Record",
        [r] { r->Race_Record(); }, "", palette::accent);
    auto& look = b.object().add<lock_look>();
    look.face = b.get<engine::image>();
    look.open_face = palette::accent;
    caption_of(b).color = on_accent;
    look.captions = {&caption_of(b)};
    race.button = &b.object();
    race.button->set_active(online(w));
    race.status = &ui_label(w, panel, "Record Status", status_area, "", status_size,
                            engine::text_align::center, palette::accent);
    return race;
}

} // namespace content
